# The two everyday commands: `make run` and `make test`. Each installs what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps build run test test-plain test-asan bench fuzz replays soak format clean \
	web-deps web web-serve web-test web-bench

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANERUSH_WERROR=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/lanerush $(ARGS)

ASAN_CONFIGURE = cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANERUSH_WERROR=ON \
	-DLANERUSH_SANITIZE=ON $(CMAKE_ARGS) >/dev/null
ASAN_CTEST = cd $(ASAN_BUILD) && ASAN_OPTIONS=abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout 900

# Every test in both builds. The sanitizer build compiles while the plain suite runs, whose
# one-process shuffled run leaves most cores free for it; its log is shown if it fails.
test: build
	@$(ASAN_CONFIGURE)
	@cmake --build $(ASAN_BUILD) -j $(JOBS) >$(abspath $(ASAN_BUILD))/build.log 2>&1 & asan=$$!; \
	(cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600); plain=$$?; \
	if ! wait $$asan; then cat $(abspath $(ASAN_BUILD))/build.log; exit 1; fi; \
	exit $$plain
	@$(ASAN_CTEST)

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

test-asan: deps
	@$(ASAN_CONFIGURE)
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(ASAN_CTEST)

bench: build
	./$(BUILD)/lanerush_bench $(ARGS)

# Arbitrary bytes through the saved records, the input recordings and each content file, with
# clang's libFuzzer, FUZZ_SECONDS per target; each target's corpus grows in $(FUZZ_BUILD)/corpus.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= saved_records replay cars sounds traffic environments animations
fuzz: deps
	@cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@set -e; for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
		seeds=; for d in fuzz/corpus/$$t $(FUZZ_BUILD)/seeds/$$t; do if [ -d $$d ]; then seeds="$$seeds $$d"; fi; done; \
		echo "== fuzz_$$t"; \
		./$(FUZZ_BUILD)/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 \
			$(FUZZ_BUILD)/corpus/$$t $$seeds; \
	done

# Long and rough runs, not part of `make test` (scripts/soak.sh says what and how long).
soak: build
	@$(ASAN_CONFIGURE)
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target lanerush
	@BUILD=$(BUILD) ASAN_BUILD=$(ASAN_BUILD) scripts/soak.sh

# Records the sessions that `make test` replays again (after a change of behaviour on purpose).
replays: build
	@scripts/record-replays.sh

format:
	find src tests bench -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) build-web

# The game as a web page (Emscripten from Debian; scripts/install-web-deps.sh says what else).
WEB_BUILD ?= build-web
export LANERUSH_WEB_CACHE ?= $(HOME)/.cache/lanerush-web
# Debian's Emscripten finds its JavaScript tools (acorn) there.
export NODE_PATH ?= /usr/share/nodejs
web-deps:
	@scripts/install-web-deps.sh

web: web-deps
	@emcmake cmake -S web -B $(WEB_BUILD)/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DOUT_DIR=$(CURDIR)/$(WEB_BUILD) -DTHIRD_PARTY=$(LANERUSH_WEB_CACHE)/src $(CMAKE_ARGS) >/dev/null
	@cmake --build $(WEB_BUILD)/cmake -j $(JOBS)
	@scripts/web-page.sh $(WEB_BUILD)

# Serves the page on http://localhost:8080 (PORT=... for another).
web-serve: web
	@python3 scripts/web-server.py --dir $(WEB_BUILD) --port $${PORT:-8080}

# The page in headless Chromium, played through as a player would (screenshots in
# $(WEB_BUILD)/test-shots).
web-test: web
	@node tests/web/play.mjs --dir $(WEB_BUILD)

web-bench: web build
	@node tests/web/bench.mjs --dir $(WEB_BUILD) --desktop $(BUILD)/lanerush
