# The two commands a person needs: `make run` and `make test`.
# Both install what is missing, configure and build first.

BUILD      ?= build
PREFIX     ?= /usr/local
SAN_BUILD  ?= build-san
JOBS       ?= $(shell nproc)

# The builds cmake runs are make's children: without this each says which
# folder it enters and leaves.
MAKEFLAGS += --no-print-directory

.PHONY: all deps build run install test test-release test-sanitize check-format bench format clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Only the reader of the guide and what it is made with.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target manual-tome
	cd $(BUILD) && ./tome $(ARGS)

# Into $(DESTDIR)$(PREFIX): bin/tome, bin/tome-build, lib/tome/tome-runtime,
# share/tome/HELP.DOC, the man pages and the documentation.
# Builds only what is installed, and installs it stripped.
install: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tome-runtime tome-build manual-tome
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX) --strip

$(SAN_BUILD)/CMakeCache.txt: | deps
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTOME_SANITIZE=ON

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e

# The code as .clang-format has it; `make format` mends a difference.
check-format: deps
	@scripts/check-format

test: check-format test-release test-sanitize

bench: build
	bench/run-all $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
