#pragma once

// The JSON library: document model, reader and writer.
#include "framework/json/JToken.h"
#include "framework/json/JsonException.h"
#include "framework/json/JsonReader.h"
#include "framework/json/JsonWriter.h"
