# The two commands of the README. Both install what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)

ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
# Any sanitizer finding fails the test that hit it; leaks of the graphics driver itself are known.
# (The tests preload the software GL driver so that its leaks are named: see CMakeLists.txt.)
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan-graphics-driver.supp:print_suppressions=0
FUZZ_TARGETS = fuzz_console_line fuzz_prefs_file fuzz_save_record fuzz_scene_file

.PHONY: play test test-asan fuzz build deps bench balance format clean

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	@./scripts/play.sh $(BUILD_DIR)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own tree.
test-asan: deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWAVEGATE_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Every libFuzzer target for FUZZ_SECONDS, side by side (clang); crashes land in fuzz/<target>/crashes.
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DWAVEGATE_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZ_TARGETS)
	@./fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

# The crowd, horde, routine and render benchmarks (timed and under callgrind, some minutes);
# writes docs/performance.md and docs/performance-frame.svg.
.PHONY: bench-report
bench-report: build
	@python3 tools/bench_report/bench_report.py $(BUILD_DIR)

# The autoplay bot over every level x hero x seed, in parallel; writes docs/balance.md and its plots.
BALANCE_SEEDS ?= 5
balance: build
	@./tools/balance --build $(BUILD_DIR) --jobs $(JOBS) --seeds $(BALANCE_SEEDS)

format:
	@find engine game app tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR)

# make install [PREFIX=/usr/local] [DESTDIR=...]: only what is installed is built.
.PHONY: install package
PREFIX ?= /usr/local
install: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target wavegate wavegate_packaging
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# make package: $(BUILD_DIR)/wavegate_<version>_<arch>.deb, installed under /usr.
package: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target wavegate wavegate_packaging
	@rm -f $(BUILD_DIR)/wavegate_*.deb
	@cd $(BUILD_DIR) && cpack -G DEB

# make web: the game as a WebAssembly page in $(WEB_DIR) (index.html, wavegate.js/.wasm/.data);
# serve that folder with any static server. The libraries it needs are built once into a cache
# outside the clone (scripts/install-web-deps.sh; WAVEGATE_ENABLE_DEB_SRC=1 lets it add apt's
# deb-src entries on a machine without them); the headers and the font come from `make deps`.
# WEB_BUILD_TYPE=RelWithDebInfo for names in traces.
WEB_DIR ?= build-web
WEB_BUILD_TYPE ?= Release
# Emscripten's JavaScript optimiser needs Debian's acorn, which node does not look for by itself.
WEB_ENV = NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
.PHONY: web
web: deps
	@./scripts/install-web-deps.sh
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(WEB_BUILD_TYPE) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS) --target wavegate

# The web navigation tests under node, then the web build played in headless Chromium through
# touch: menu, level 1, joystick, action, a wave, and a reload that keeps the save. Writes
# docs/web-level1.png and $(WEB_DIR)/webtest-results.md (with the native offscreen run beside it
# when $(BUILD_DIR) has the game).
WEB_DIR ?= build-web
NATIVE_GAME = $(wildcard $(BUILD_DIR)/app/wavegate)
.PHONY: test-web
test-web: web
	@scripts/test-web-nav.sh $(WEB_DIR)
	@WAVEGATE_NATIVE=$(NATIVE_GAME) node --test tools/webtest/test/
	@tools/webtest/run.sh --dir $(WEB_DIR) --shot docs/web-level1.png $(if $(NATIVE_GAME),--native $(NATIVE_GAME))
