# The two everyday commands: `make run` plays the game, `make test` runs every test.
JOBS ?= $(shell nproc)

.PHONY: run test bench soak memcheck faults fuzz random-play pot build deps release sanitize clean \
        deb screenshots package-check reproducible web web-serve web-test web-ci

# Builds only the game itself, not the tests and benchmarks.
run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target quibzy
	./build/release/quibzy

# RELEASE_FLAGS: more settings for the release build's configure; CI passes the flags a
# distribution builds with (dpkg-buildflags), so the whole suite also runs under them.
RELEASE_FLAGS ?=
test: deps
	cmake --preset release $(RELEASE_FLAGS)
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# Every benchmark on one core of the release build (under Xvfb when there is one, for the
# window rows), then one table with the target beside each figure (the JSON stays in
# build/release/bench-results). The program and drawing benchmarks take their rounds inside the
# benchmark, in turn with the floor of each ratio row; the others are the median of three
# repetitions.
BENCH_CORE ?= 1
BENCH_DISPLAY := $(shell command -v xvfb-run >/dev/null && echo 'xvfb-run -a -s "-screen 0 1200x2000x24"')
bench: release
	mkdir -p build/release/bench-results
	for b in build/release/bench/*_bench; do \
	  $(BENCH_DISPLAY) taskset -c $(BENCH_CORE) $$b --benchmark_min_time=0.2 \
	    --benchmark_repetitions=$$(case $$(basename $$b) in program_bench|draw_bench) echo 1;; *) echo 3;; esac) \
	    --benchmark_report_aggregates_only=true --benchmark_out_format=json \
	    --benchmark_out=build/release/bench-results/$$(basename $$b).json || exit 1; \
	done
	build/release/bench/bench_table build/release/bench-results/*.json

# The long soak: a thousand autoplay games (four players) under the sanitiser build; it prints
# each player's resident memory early and late, and fails if it grew.
soak: sanitize
	QUIBZY_SOAK_GAMES=250 ctest --preset sanitize -R Soak --verbose

# Six games (timed and survival, each to its result screen) under valgrind's memcheck, release
# build, about 25 s on one core; ctest runs the first game only.
memcheck: release
	bash scripts/memcheck.sh build/release/quibzy 400

# The fault tests in their long form: a thousand kills of each writer during its saves, then
# the storage, asset and quit tests (the full disk and read-only folder need root for mounts).
faults: release
	QUIBZY_KILL_LOOPS=1000 ctest --preset release -R 'KillTest|StorageFaults|SharedData|AssetFaults|AudioDeviceFault|QuitMidGame' --output-on-failure

# Every fuzz target in its long form: a run over its committed corpus, then FUZZ_SECONDS of
# fuzzing (CI runs the short form, 10 s each).
FUZZ_SECONDS ?= 300
fuzz: deps
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

# Two simulated hours of random play on the real scene under the sanitiser build, with the
# invariants checked every frame and the count of visits to each screen printed.
random-play: sanitize
	QUIBZY_RANDOM_PLAY_MINUTES=120 ctest --preset sanitize -R RandomPlay --verbose

# The Debian package, built from this tree with dpkg-buildpackage (Debian's flags, the whole test
# suite) into build/deb/, and checked by lintian.
deb: deps
	JOBS=$(JOBS) bash scripts/make-deb.sh

# The metainfo's screenshots, rendered by the game itself into packaging/screenshots/.
screenshots: release
	bash scripts/screenshots.sh build/release/quibzy

# What a packager would try: plain g++ and clang builds, installs in two layouts played from
# another folder, `make deb`, and (as root) the package installed, played and removed.
package-check: deps
	JOBS=$(JOBS) bash scripts/packaging-check.sh

# The program built twice from copies of the tree in two folders: the same bytes, no build path.
reproducible: deps
	JOBS=$(JOBS) bash scripts/reproducible-check.sh

# After changing a string the player sees: extract the strings again into po/quibzy.pot and
# merge them into every catalogue (new ones wait there, untranslated).
pot: deps
	bash scripts/update-pot.sh

build: release

deps:
	bash scripts/install-deps.sh

release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)

# The browser version in build/web/site (static files); its libraries are built once from
# Debian's sources under build/web-deps. `make web-serve` serves it on http://127.0.0.1:8080/.
web: release
	JOBS=$(JOBS) bash scripts/build-web.sh

WEB_PORT ?= 8080
web-serve: web
	python3 -m http.server --bind 127.0.0.1 --directory build/web/site $(WEB_PORT)

# The browser tests: headless Chromium on the site served from loopback.
web-test: web
	bash tests/web/run.sh

# The web part of CI on its own, as root on a fresh machine: emscripten and Chromium from Debian,
# the libraries from Debian's sources (once), the site and its browser tests, with the time taken.
web-ci: release
	bash scripts/install-deps.sh --web
	start=$$(date +%s); $(MAKE) web-test && echo "web-ci: $$(( $$(date +%s) - start )) s"

clean:
	rm -rf build
