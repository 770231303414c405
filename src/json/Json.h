#pragma once

// The JSON library: document model, reader and writer.
#include "json/JToken.h"
#include "json/JsonException.h"
#include "json/JsonReader.h"
#include "json/JsonWriter.h"
