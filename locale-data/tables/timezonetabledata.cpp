// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Pulls the generated tables into the library's read-only data. Each table
// gets a start and an end symbol, hidden so that they stay library-internal.

#ifndef ZX6_TABLES_DIR
#error "ZX6_TABLES_DIR must name the folder of the generated tables"
#endif

#define ZX6_EMBED_TABLE(symbol, file)                                                              \
    __asm__(".pushsection .rodata\n"                                                               \
            ".balign 4\n"                                                                          \
            ".globl " #symbol "\n"                                                                 \
            ".hidden " #symbol "\n" #symbol ":\n"                                                  \
            ".incbin \"" ZX6_TABLES_DIR "/" file "\"\n"                                            \
            ".globl " #symbol "End\n"                                                              \
            ".hidden " #symbol "End\n" #symbol "End:\n"                                            \
            ".popsection\n")

ZX6_EMBED_TABLE(zx6TzZoneNames, "zonenames.bin");
ZX6_EMBED_TABLE(zx6TzCountryZones, "countryzones.bin");
ZX6_EMBED_TABLE(zx6TzSubdivisionZones, "subdivisionzones.bin");
ZX6_EMBED_TABLE(zx6TzLocations, "locations.bin");
ZX6_EMBED_TABLE(zx6TzSpatialIndex, "spatialindex.bin");
