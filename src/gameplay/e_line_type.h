#pragma once

/// Shape of a line; picks its highlight mask.
enum class ELineType { CIRCLE = 0, ELLIPSE = 1, SQUARE = 2, TRIANGLE = 3, RHOMBUS = 4, LINE = 5, CUSTOM = 6 };
