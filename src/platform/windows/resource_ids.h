// The numbers of the library's own resources, for its resource scripts and its code alike.
#pragma once

// The program's icon group, which the about box shows.
#define QVL_PROGRAM_ICON 4096
