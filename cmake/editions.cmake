# SPDX-License-Identifier: MIT
# The two editions, English and Norwegian, built from the same sources as two programs and two
# packages that can be installed side by side. They differ in the language of the About box's
# credit line (src/about/edition.cpp) and of the texts below.

# Sets the TOLVANE_* variables of an edition in the caller's scope.
macro(tolvane_edition_texts edition)
    if("${edition}" STREQUAL "nb")
        set(TOLVANE_EDITION_DEFINE TOLVANE_EDITION_NORWEGIAN)
        set(TOLVANE_PROGRAM tolvane-nb)
        set(TOLVANE_PACKAGE tolvane-nb)
        set(TOLVANE_APP_ID org.tolvane.TolvaneNb)
        set(TOLVANE_NAME "Tolvane (norsk)")
        set(TOLVANE_ACTION_NAME "Lag filliste med Tolvane")
        set(TOLVANE_GENERIC_NAME "Filliste")
        set(TOLVANE_COMMENT "Lag en liste over filene i en mappe, og lagre eller skriv den ut")
        set(TOLVANE_KEYWORDS "filer;mappe;liste;katalog;innhold;skriv ut;")
        set(TOLVANE_DESCRIPTION "Tolvane lister filene i en mappe, sortert etter navn, på en linje hver, i to kolonner eller med dato og størrelse. Listen kan lagres som RTF eller ren tekst, eller skrives ut.")
        set(TOLVANE_RELEASE "Første utgave.")
        set(TOLVANE_FILE_DESCRIPTION "Lister filene i en mappe")
        set(TOLVANE_COMPANY "Tolvane-prosjektet")
        set(TOLVANE_COPYRIGHT "Fri til bruk og deling (MIT-lisens)")
        set(TOLVANE_RC_LANGUAGE "0414")
        set(TOLVANE_EDITION_NOTE "This is the Norwegian edition; its About box speaks Norwegian.")
    elseif("${edition}" STREQUAL "en")
        set(TOLVANE_EDITION_DEFINE TOLVANE_EDITION_ENGLISH)
        set(TOLVANE_PROGRAM tolvane)
        set(TOLVANE_PACKAGE tolvane)
        set(TOLVANE_APP_ID org.tolvane.Tolvane)
        set(TOLVANE_NAME "Tolvane")
        set(TOLVANE_ACTION_NAME "List Files with Tolvane")
        set(TOLVANE_GENERIC_NAME "File lister")
        set(TOLVANE_COMMENT "Make a list of the files in a folder, and save or print it")
        set(TOLVANE_KEYWORDS "files;folder;directory;list;inventory;contents;print;")
        set(TOLVANE_DESCRIPTION "Tolvane lists the files of one folder, sorted by name, one per line, in two columns, or with date and size. The listing can be saved as RTF or plain text, or printed.")
        set(TOLVANE_RELEASE "First release.")
        set(TOLVANE_FILE_DESCRIPTION "Lists the files of a directory")
        set(TOLVANE_COMPANY "The Tolvane project")
        set(TOLVANE_COPYRIGHT "Free to use and to share (MIT licence)")
        set(TOLVANE_RC_LANGUAGE "0409")
        set(TOLVANE_EDITION_NOTE "")
    else()
        message(FATAL_ERROR "Tolvane has the editions en and nb, not '${edition}'")
    endif()
    string(TOUPPER "${TOLVANE_PROGRAM}" TOLVANE_PROGRAM_UPPER)
endmacro()

# Both editions' desktop entries, metadata, version resources, manual pages and package
# changelogs are made in editions/<edition>/ of the build folder.
find_program(GZIP_PROGRAM gzip)
foreach(edition en nb)
    tolvane_edition_texts(${edition})
    set(out ${PROJECT_BINARY_DIR}/editions/${edition})
    configure_file(${PROJECT_SOURCE_DIR}/resources/linux/tolvane.desktop.in
                   ${out}/${TOLVANE_APP_ID}.desktop @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/resources/linux/tolvane.metainfo.xml.in
                   ${out}/${TOLVANE_APP_ID}.metainfo.xml @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/resources/linux/tolvane-servicemenu.desktop.in
                   ${out}/servicemenu/${TOLVANE_APP_ID}.desktop @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/resources/linux/tolvane.nemo_action.in
                   ${out}/${TOLVANE_APP_ID}.nemo_action @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/tolvane.rc.in
                   ${out}/tolvane.rc @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/docs/tolvane.1.in ${out}/${TOLVANE_PROGRAM}.1 @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${out}/changelog @ONLY)
    if(GZIP_PROGRAM)
        # Compressed as Debian wants them: the best compression, no time stamp.
        add_custom_command(
            OUTPUT ${out}/${TOLVANE_PROGRAM}.1.gz ${out}/changelog.gz
            COMMAND ${GZIP_PROGRAM} -9nkf ${out}/${TOLVANE_PROGRAM}.1 ${out}/changelog
            DEPENDS ${out}/${TOLVANE_PROGRAM}.1 ${out}/changelog
            COMMENT "Compressing the manual page and changelog of the ${edition} edition")
        add_custom_target(edition-docs-${edition} ALL
            DEPENDS ${out}/${TOLVANE_PROGRAM}.1.gz ${out}/changelog.gz)
    endif()
endforeach()
