#pragma once
// Inside a variadic operation of the page: formats its printf-style format
// and arguments once into a string named `text`.

#include "printing/printlayout.h"

#define PRINT_FORMAT_ARGS(text, format)                                                                              \
    std::string text;                                                                                                \
    {                                                                                                                \
        va_list formatArgs;                                                                                          \
        va_start(formatArgs, format);                                                                                \
        text = FormatPrintText(format, formatArgs);                                                                  \
        va_end(formatArgs);                                                                                          \
    }
