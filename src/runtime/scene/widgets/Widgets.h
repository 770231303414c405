#pragma once

// Every pointer control of the runtime, for code that uses several.
#include "runtime/scene/widgets/Button.h"
#include "runtime/scene/widgets/Dropdown.h"
#include "runtime/scene/widgets/InputField.h"
#include "runtime/scene/widgets/Scrollbar.h"
#include "runtime/scene/widgets/Selectable.h"
#include "runtime/scene/widgets/Slider.h"
#include "runtime/scene/widgets/Toggle.h"
#include "runtime/scene/widgets/ToggleGroup.h"
