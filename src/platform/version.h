// The library's name and version. The resource compiler reads this file as well as the compiler, so it holds macros
// only; code takes them through PluginStrings and OwnVersionString().
#pragma once

#define QVL_PRODUCT_NAME "QVL VADORUVUV"
#define QVL_VENDOR_NAME "Morvel Cloud"
#define QVL_COPYRIGHT "Copyright (C) Morvel Cloud"

// The same version three ways: as the fields of the binary record, as texts, and as the one number that hosts are
// given, a decimal digit for each of the first three fields.
#define QVL_VERSION_FIELDS 1, 0, 5, 0
#define QVL_FILE_VERSION "1.0.5"
#define QVL_PRODUCT_VERSION "1.0.5.0"
#define QVL_VENDOR_VERSION 1050
