# Builds the engines through CMake, for people and for the workers of
# distributed testing frameworks, which build with `make -j EXE=NAME` and
# check the result with `NAME bench`.
#
#   make                 both builds, in BUILD (build-make/): vesk-generic
#                        and vesk-popcnt (the one for processors with the
#                        population-count instruction)
#   make EXE=NAME        the same, then the popcnt build copied to NAME
#   make clean           removes BUILD
#
# CXX=compiler picks the compiler. The unit tests need GoogleTest and are
# not built here: see README.md.

BUILD ?= build-make
EXE ?=
CMAKE ?= cmake

CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF
ifneq ($(origin CXX),default)
CMAKE_FLAGS += -DCMAKE_CXX_COMPILER=$(CXX)
endif

.PHONY: all clean

all:
	$(CMAKE) -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	+$(CMAKE) --build $(BUILD) --target vesk-generic vesk-popcnt
ifneq ($(EXE),)
	cp $(BUILD)/vesk-popcnt $(EXE)
endif

clean:
	rm -rf $(BUILD)
