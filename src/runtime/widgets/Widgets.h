#pragma once

// Every pointer control of the runtime, for code that uses several.
#include "runtime/widgets/Button.h"
#include "runtime/widgets/Dropdown.h"
#include "runtime/widgets/InputField.h"
#include "runtime/widgets/Scrollbar.h"
#include "runtime/widgets/Selectable.h"
#include "runtime/widgets/Slider.h"
#include "runtime/widgets/Toggle.h"
#include "runtime/widgets/ToggleGroup.h"
