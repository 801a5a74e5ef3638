# The editor's one face, "Lato Semibold", comes from Debian's package and is installed with its licence.
find_file(editor_font Lato-Semibold.ttf PATHS /usr/share/fonts/truetype/lato NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(editor_font_licence copyright PATHS /usr/share/doc/fonts-lato NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
configure_file(${editor_font} ${QVL_GENERATED}/install/Fonts/Lato-Semibold.ttf COPYONLY)
configure_file(${editor_font_licence} ${QVL_GENERATED}/install/Fonts/Lato-Licence.txt COPYONLY)
