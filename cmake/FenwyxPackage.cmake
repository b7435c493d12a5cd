# The Debian package: `scripts/package` builds it from the install rules. The libraries the
# executable links come from dpkg-shlibdeps; what it loads at run time (the SQLite driver, a font
# with Chinese glyphs, Qt's Chinese dialog texts) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fenwyx)
set(CPACK_PACKAGE_VENDOR "Fenwyx")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "household and small-business income and expenditure ledger")
set(CPACK_PACKAGE_DESCRIPTION "Fenwyx keeps the daily income and expenditure of a household or a small
business. Several people share one machine, one at a time, and each sees only
the account books that are theirs or granted to them. Budgets, charts,
printable reports, spreadsheet import and export, a diary, an address book and
reminders stand around the ledger. The interface is Simplified Chinese.")
set(CPACK_PACKAGE_CONTACT "Fenwyx developers <fenwyx@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://fenwyx.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, qt6-qpa-plugins, fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n, xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
