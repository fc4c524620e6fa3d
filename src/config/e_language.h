/*
 * Picks one of four languages, with values fixed from 0 to 3.
 */
#pragma once

enum class ELanguage { VN = 0, US = 1, JAPAN = 2, CHINESE = 3 };
