# Larvium: the two commands of the README.
#   make run   - set up, build, and start Larvium in a window (in ./run/)
#   make test  - set up, build, and run every test (release and sanitizer builds,
#                the fuzzers, the builds without link-time optimisation and
#                without a window, and the web build)
#   make install [PREFIX=/usr/local] [DESTDIR=...] - install the release build
#   make package - build the Debian packages of the release build (build/*.deb)
#   make shots   - pictures of every view and dialog (build/shots/), and the
#                  README's pictures of the screen written again (docs/)
#   make web     - build Larvium for a browser (build-web/); make serve-web serves it

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DEB_PACKAGES := cmake g++ clang libclang-rt-14-dev pkg-config python3 libsdl2-dev libx11-dev libgtest-dev \
                googletest libbenchmark-dev xvfb xauth xdotool libpng-dev dpkg-dev \
                desktop-file-utils man-db file nlohmann-json3-dev libcairo2-dev \
                fonts-dejavu-core parallel openbox wmctrl imagemagick libcli11-dev python3-pandas python3-dendropy \
                lintian
# The engines that the sweep's tests start for themselves (an ssh server, a
# one-node Slurm cluster), installed without their recommended packages.
ENGINE_DEB_PACKAGES := openssh-server openssh-client slurmctld slurmd slurm-client munge procps
# The WebAssembly build and the browser its tests drive, without their
# recommended packages; npm (for the tests' playwright-core) where node came
# without one.
WEB_DEB_PACKAGES := emscripten chromium nodejs $(if $(shell command -v npm 2>/dev/null),,npm)
WEB_PORT ?= 8000

.PHONY: run test deps build build-asan test-release test-asan fuzz build-nolto test-node install \
        package shots format clean \
        web serve-web test-web

# install-missing(packages, extra apt-get options)
define install-missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $(2) $$missing; \
	  else \
	    echo "Missing Debian packages:$$missing (run as root, or: sudo apt-get install $(2)$$missing)"; exit 1; \
	  fi; \
	fi
endef

deps:
	$(call install-missing,$(DEB_PACKAGES),)
	$(call install-missing,$(ENGINE_DEB_PACKAGES),--no-install-recommends)
	$(call install-missing,$(WEB_DEB_PACKAGES),--no-install-recommends)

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

# A build without link-time optimisation, which sees compiler warnings that
# the optimised build does not: built once, warnings as errors.
build-nolto: deps
	cmake --preset nolto >/dev/null
	cmake --build --preset nolto -j $(JOBS)

# The build for machines without a desktop (a cluster's compute nodes):
# the programs and the tests that run them, then those tests, and the check
# that no window or sound library is linked.
test-node: deps
	cmake --preset node >/dev/null
	cmake --build --preset node -j $(JOBS)
	ctest --preset node -j $(JOBS)

test: test-release test-asan fuzz build-nolto test-node test-web

# Larvium in a browser: build-web/ holds the page, the programs and the data
# files (taken from the desktop build), a folder any static web server serves.
web: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS) --target larvium larvium_data larvium_web_reference
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

serve-web: web
	@echo "Larvium in a browser: http://127.0.0.1:$(WEB_PORT)/larvium.html (Ctrl+C ends the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build-web

test-web: web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	ctest --preset web -j $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

package: build
	cd build && cpack -G DEB

# Look at the pictures before committing the ones in docs/.
shots: build
	build/tools/larvium_shots build/shots --readme docs

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-fuzz build-nolto build-node build-web
