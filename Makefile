# The two commands of the README: `make run` and `make test`; `make fuzz`
# runs every fuzz target for FUZZ_SECONDS seconds; `make sanitize` runs the
# whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The fuzz build: clang with libFuzzer and the sanitizers, in its own folder.
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
# Optionally, the number of inputs after which a fuzz target stops earlier.
FUZZ_RUNS ?=
# How long `make test` runs each fuzz target over its corpus.
FUZZ_TEST_SECONDS ?= 5
# The tests run on a German desktop's locale, whose decimal comma shows every
# number text that follows the locale; tools/install-deps.sh makes it.
TEST_LOCALE ?= de_DE.UTF-8
# The sanitizer build: the normal tests with ASan and UBSan, in its own folder.
SANITIZE_BUILD_DIR ?= build-asan
# Undefined behaviour stops the program that runs into it, and a leak found
# at its end (LeakSanitizer, nothing suppressed) fails it too.
SANITIZE_ENV = QT_QPA_PLATFORM=offscreen \
	LANG=$(TEST_LOCALE) LC_ALL=$(TEST_LOCALE) VELMORA_TEST_LOCALE=$(TEST_LOCALE) \
	ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: all deps configure build run test clean fuzz-configure fuzz-build fuzz sanitize-configure sanitize-build sanitize

all: build

deps:
	@TEST_LOCALE=$(TEST_LOCALE) ./tools/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD_DIR)/CMakeCache.txt

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	cd $(BUILD_DIR)/bin && ./velmora

$(FUZZ_BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(FUZZ_BUILD_DIR) -DVELMORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

fuzz-configure: deps $(FUZZ_BUILD_DIR)/CMakeCache.txt

fuzz-build: fuzz-configure
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS)

# Every fuzz target at once, each for FUZZ_SECONDS; new inputs and findings
# go to $(FUZZ_BUILD_DIR)/fuzz/<target>/.
# Ends with the inputs per second of every target.
fuzz: fuzz-build
	cd $(FUZZ_BUILD_DIR) && status=0; FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_RUNS=$(FUZZ_RUNS) \
		ctest -j $(JOBS) --timeout $$(( $(FUZZ_SECONDS) + 600 )) --output-on-failure || status=$$?; \
		$(CURDIR)/tools/fuzz_summary.sh fuzz; exit $$status

$(SANITIZE_BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(SANITIZE_BUILD_DIR) -DVELMORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

sanitize-configure: deps $(SANITIZE_BUILD_DIR)/CMakeCache.txt

# The build runs its own helpers (language files, bitmaps, schedules), so
# they run under the sanitizers too.
sanitize-build: sanitize-configure
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)

sanitize: sanitize-build
	cd $(SANITIZE_BUILD_DIR) && $(SANITIZE_ENV) ctest -j $(JOBS) --output-on-failure

test: build fuzz-build
	cd $(BUILD_DIR) && LANG=$(TEST_LOCALE) LC_ALL=$(TEST_LOCALE) VELMORA_TEST_LOCALE=$(TEST_LOCALE) \
		QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure
	cd $(FUZZ_BUILD_DIR) && status=0; FUZZ_SECONDS=$(FUZZ_TEST_SECONDS) ctest -j $(JOBS) --output-on-failure \
		|| status=$$?; $(CURDIR)/tools/fuzz_summary.sh fuzz; exit $$status

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_BUILD_DIR) $(SANITIZE_BUILD_DIR)
