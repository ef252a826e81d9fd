# Every fuzz target: one line each, read both by the fuzz build (tests/fuzz/CMakeLists.txt) and by the test
# command's smoke runs (tests/CMakeLists.txt).
#   quorvane_fuzz_target(NAME SEEDS "<globs>" [OPTIONS "<libFuzzer flags>"] [SOURCES <files>] [PACKAGES <modules>])
# NAME: the target is built from tests/fuzz/fuzz_NAME.cpp, linked with the game's libraries.
# SEEDS: files of the generated working folder (game/...) or of the source tree (source/...) that start its corpus.
# OPTIONS: libFuzzer flags of this target (a smaller -max_len for slow decoders keeps runs long in executions).
# SOURCES: extra sources (relative to the project root) for code that is not in the game's libraries.
# PACKAGES: extra pkg-config modules those sources need.
quorvane_fuzz_target(dds          SEEDS "game/data/*.dds")
quorvane_fuzz_target(picture      SEEDS "game/data/*.png;game/data/*.jpg;game/data/*.dds;source/tests/fuzz/seeds/picture/*" OPTIONS "-max_len=4096")
quorvane_fuzz_target(wid          SEEDS "game/data/*.wid;game/data/*/*.wid" OPTIONS "-max_len=8192")
quorvane_fuzz_target(mesh_x       SEEDS "game/data/*.x")
quorvane_fuzz_target(pack         SEEDS "game/data/*.dat" OPTIONS "-max_len=8192")
quorvane_fuzz_target(level_files  SEEDS "game/data/Levels.dat;game/data/Dynamic.dat")
quorvane_fuzz_target(saved_files  SEEDS "")
quorvane_fuzz_target(level_source SEEDS "source/levels/*.txt")
quorvane_fuzz_target(config_ini    SEEDS "game/wdata/config.ini")
quorvane_fuzz_target(online_ini    SEEDS "game/data/online.ini" OPTIONS "-max_len=4096" SOURCES server/score_checks.cpp)
quorvane_fuzz_target(score_payload SEEDS "source/tests/fuzz/seeds/score_payload/*" OPTIONS "-max_len=1024" SOURCES server/score_checks.cpp)
quorvane_fuzz_target(score_reply   SEEDS "source/tests/fuzz/seeds/score_reply/*" OPTIONS "-max_len=1024")
quorvane_fuzz_target(replay        SEEDS "source/tests/fuzz/seeds/replay/*" OPTIONS "-max_len=8192")
quorvane_fuzz_target(set_ini       SEEDS "source/tests/fuzz/seeds/set_ini/*" OPTIONS "-max_len=4096")
quorvane_fuzz_target(editor_level SEEDS "source/levels/*.txt" SOURCES editor/level_document.cpp)
