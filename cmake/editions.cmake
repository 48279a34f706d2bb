# The texts in which the two editions differ, for the version information and the metadata.
# The About box's credit line is in src/about/edition.cpp.
set(TOLVANE_EDITION "en" CACHE STRING "Edition to build: en (English) or nb (Norwegian)")
set_property(CACHE TOLVANE_EDITION PROPERTY STRINGS en nb)

# Sets the TOLVANE_* text variables of an edition in the caller's scope.
macro(tolvane_edition_texts edition)
    if("${edition}" STREQUAL "nb")
        set(TOLVANE_EDITION_DEFINE TOLVANE_EDITION_NORWEGIAN)
        set(TOLVANE_GENERIC_NAME "Filliste")
        set(TOLVANE_COMMENT "Lag en liste over filene i en mappe, og lagre eller skriv den ut")
        set(TOLVANE_DESCRIPTION "Tolvane lister filene i en mappe, sortert etter navn, på en linje hver, i to kolonner eller med dato og størrelse. Listen kan lagres som RTF eller ren tekst, eller skrives ut.")
        set(TOLVANE_RELEASE "Første utgave.")
        set(TOLVANE_FILE_DESCRIPTION "Lister filene i en mappe")
        set(TOLVANE_COMPANY "Tolvane-prosjektet")
        set(TOLVANE_COPYRIGHT "Fri til bruk og deling")
        set(TOLVANE_RC_LANGUAGE "0414")
    elseif("${edition}" STREQUAL "en")
        set(TOLVANE_EDITION_DEFINE TOLVANE_EDITION_ENGLISH)
        set(TOLVANE_GENERIC_NAME "File lister")
        set(TOLVANE_COMMENT "Make a list of the files in a folder, and save or print it")
        set(TOLVANE_DESCRIPTION "Tolvane lists the files of one folder, sorted by name, one per line, in two columns, or with date and size. The listing can be saved as RTF or plain text, or printed.")
        set(TOLVANE_RELEASE "First release.")
        set(TOLVANE_FILE_DESCRIPTION "Lists the files of a directory")
        set(TOLVANE_COMPANY "The Tolvane project")
        set(TOLVANE_COPYRIGHT "Free to use and to share")
        set(TOLVANE_RC_LANGUAGE "0409")
    else()
        message(FATAL_ERROR "TOLVANE_EDITION must be en or nb, not '${edition}'")
    endif()
endmacro()

# Both editions' metadata are made, so the tests can hold them side by side; the chosen
# edition's is installed.
foreach(edition en nb)
    tolvane_edition_texts(${edition})
    configure_file(${PROJECT_SOURCE_DIR}/resources/linux/org.tolvane.Tolvane.desktop.in
                   ${PROJECT_BINARY_DIR}/editions/${edition}/org.tolvane.Tolvane.desktop @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/resources/linux/org.tolvane.Tolvane.metainfo.xml.in
                   ${PROJECT_BINARY_DIR}/editions/${edition}/org.tolvane.Tolvane.metainfo.xml @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/tolvane.rc.in
                   ${PROJECT_BINARY_DIR}/editions/${edition}/tolvane.rc @ONLY)
endforeach()
tolvane_edition_texts(${TOLVANE_EDITION})
set(TOLVANE_EDITION_DIR ${PROJECT_BINARY_DIR}/editions/${TOLVANE_EDITION})
