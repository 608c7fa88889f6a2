# The two everyday commands: `make run` plays the game, `make test` runs every test.
JOBS ?= $(shell nproc)

.PHONY: run test bench soak build deps release sanitize clean

run: release
	./build/release/quibzy

test: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# Every benchmark, release build, one table each.
bench: release
	for b in build/release/bench/*_bench; do $$b --benchmark_min_time=0.2; done

# The long soak: a thousand autoplay games (four players) under the sanitiser build.
soak: sanitize
	QUIBZY_SOAK_GAMES=250 ctest --preset sanitize -R Soak --output-on-failure

build: release

deps:
	bash scripts/install-deps.sh

release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)

clean:
	rm -rf build
