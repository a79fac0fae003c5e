# Larvium: the two commands of the README.
#   make run   - set up, build, and start Larvium in a window (in ./run/)
#   make test  - set up, build, and run every test (release and sanitizer builds)

JOBS ?= $(shell nproc)
DEB_PACKAGES := cmake g++ clang libclang-rt-14-dev pkg-config libsdl2-dev libgtest-dev \
                googletest libbenchmark-dev xvfb xauth xdotool openbox wmctrl imagemagick

.PHONY: run test deps build build-asan test-release test-asan fuzz format clean

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing Debian packages:$$missing (run as root, or: sudo apt-get install$$missing)"; exit 1; \
	  fi; \
	fi

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

run: build
	mkdir -p run
	cd run && ../build/larvium

test-release: build
	ctest --preset default -j $(JOBS)

test-asan: build-asan
	ctest --preset asan -j $(JOBS)

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target larvium_fuzz_targets larvium_data
	bash fuzz/run_all.sh build-fuzz

test: test-release test-asan fuzz

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-fuzz
