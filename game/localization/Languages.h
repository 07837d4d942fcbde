// Languages: the two languages the game speaks. Code that picks a text by language handles exactly
// these values and leaves the text alone for any other.
#pragma once

enum class Languages { English = 0, Russian = 1 };
