# Entry points: `make run` builds everything and starts the program, `make test` builds everything and
# runs every test layer, `make build` only builds. Each installs what it needs on a fresh Debian machine.

APT_PACKAGES := build-essential cmake pkg-config libwebkit2gtk-4.1-dev libgtk-3-dev libsqlite3-dev \
  libbrotli-dev libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libgtest-dev \
  xvfb xauth x11-utils xdotool webkit2gtk-driver sqlite3 curl python3-openpyxl poppler-utils \
  python3-gi gir1.2-gtk-3.0 gir1.2-atspi-2.0 at-spi2-core dbus clang-format clang-tidy libxtst-dev libxdamage-dev \
  fonts-noto-core python3-fonttools libharfbuzz-bin python3-brotli imagemagick
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS := $(shell nproc)
PAGE_SOURCES := $(shell find ui -type f -not -name '*.test.ts' -not -name '*.test.tsx' -not -name '*.woff2') index.html vite.config.ts \
  tsconfig.json $(wildcard tools/legacy_hindi_font/*.py tools/legacy_hindi_font/*.ts)

.PHONY: all build run test deps page host bench clean lint-page lint-host node-version
all: build

deps: build/.deps-installed
build/.deps-installed: Makefile
	@missing=$$(for p in $(APT_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if ! command -v node >/dev/null 2>&1; then missing="$$missing nodejs npm"; fi; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi
	@mkdir -p build && touch $@

# The page's tools (Vite, Vitest, ESLint) need Node.js 20.19 or later; Debian 12's own package is older.
NODE_MINIMUM := 20.19.0
NODE_AT_LEAST := const [h, n] = [process.versions.node, process.argv[1]].map((v) => v.split(".").map(Number)); \
  const i = h.findIndex((part, k) => part !== n[k]); process.exit(i < 0 || h[i] > n[i] ? 0 : 1)
node-version: build/.deps-installed
	@node -e '$(NODE_AT_LEAST)' $(NODE_MINIMUM) || { \
	  echo "Node.js $(NODE_MINIMUM) or later is needed to build the page; this machine has $$(node --version)."; \
	  echo "Install a newer Node.js (for example Node.js 22 from https://nodejs.org or https://deb.nodesource.com,"; \
	  echo "or with nvm: nvm install 22), make sure 'node' on the PATH is that one, and run make again."; \
	  exit 1; }

node_modules/.package-lock.json: package-lock.json build/.deps-installed | node-version
	npm ci --no-audit --no-fund
	@touch $@

page: dist/index.html
dist/index.html: node_modules/.package-lock.json $(PAGE_SOURCES) | node-version
	npx tsc --noEmit -p tsconfig.json
	npx vite build --logLevel warn

host: page
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build -j$(JOBS)

build: deps page host

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display found (DISPLAY and WAYLAND_DISPLAY are unset)."; \
	  echo "Kesto Typing Tool is a desktop program: run it in a graphical session, or under Xvfb with"; \
	  echo "  Xvfb :99 & DISPLAY=:99 ./build/kesto-typing-tool"; \
	  exit 1; \
	fi
	./build/kesto-typing-tool

# The page's import direction, hooks rules and formatting; a finding fails the tests.
lint-page: node_modules/.package-lock.json | node-version
	npx eslint ui e2e bench
	npx prettier --check ui e2e bench tools eslint.config.js vite.config.ts vitest.config.ts

# The host's formatting, then clang-tidy (.clang-tidy) over every host source in the build's compile commands, one
# process per core, largest sources first so no long file starts last; a finding fails the tests.
HOST_FORMAT_FILES = $(shell find host bench -name '*.cpp' -o -name '*.hpp')
lint-host: build/.deps-installed
	clang-format --dry-run --Werror $(HOST_FORMAT_FILES)
	@if grep -rnE '^#include <(gtk|gdk|webkit2|libsoup|jsc|gio)/' host --include='*.cpp' --include='*.hpp' \
	  | grep -vE '^host/(shell/gtk|tests|tools)/'; then \
	  echo "GTK, WebKit and GIO belong in host/shell/gtk"; exit 1; fi
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
	@sed -n 's/^  "file": "\(.*\)"$$/\1/p' build/compile_commands.json \
	  | grep '^$(CURDIR)/host/' | sort -u | xargs -r ls -S | xargs -r -P$(JOBS) -I{} sh -c \
	  'out=$$(clang-tidy -p build --quiet "$$1" 2>&1) || { printf "%s\n" "$$out" | grep -v "warnings\? generated"; exit 1; }' _ {}
	@echo "clang-tidy: no findings"

test: build lint-page lint-host
	ctest --test-dir build --output-on-failure -j$(JOBS)
	npx vitest run
	e2e/run.sh

bench: build
	bench/run.sh

clean:
	rm -rf build dist
