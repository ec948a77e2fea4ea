# The browser build (emcmake cmake, see scripts/web): the viewer alone, on
# the web backend, with Debian's emscripten and nothing fetched at build
# time. The packs library reads folders only (no libarchive, no toml++); a
# pack's manifest reaches the page as tolka-pack --web wrote it out.
add_subdirectory(apps/tolka)
