# Locates the system libraries. CLHEP and Irrlicht ship neither CMake nor pkg-config files on
# Debian, so they are found by header and library name.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XRL REQUIRED IMPORTED_TARGET libxrl)

find_path(CLHEP_INCLUDE_DIR CLHEP/Vector/ThreeVector.h REQUIRED)
find_library(CLHEP_LIBRARY NAMES CLHEP REQUIRED)
# The same package's archive, for a program whose property ORVEL_STATIC_CLHEP is on: it takes
# only the classes it uses and loads no library for them (orvel-batch starts faster).
find_library(CLHEP_STATIC_LIBRARY NAMES libCLHEP.a)
add_library(orvel::clhep INTERFACE IMPORTED)
target_include_directories(orvel::clhep INTERFACE ${CLHEP_INCLUDE_DIR})
if(CLHEP_STATIC_LIBRARY)
  target_link_libraries(orvel::clhep INTERFACE
    "$<IF:$<BOOL:$<TARGET_PROPERTY:ORVEL_STATIC_CLHEP>>,${CLHEP_STATIC_LIBRARY},${CLHEP_LIBRARY}>")
else()
  target_link_libraries(orvel::clhep INTERFACE ${CLHEP_LIBRARY})
endif()

find_path(IRRLICHT_INCLUDE_DIR irrlicht.h PATH_SUFFIXES irrlicht REQUIRED)
find_library(IRRLICHT_LIBRARY NAMES Irrlicht REQUIRED)
add_library(orvel::irrlicht INTERFACE IMPORTED)
target_include_directories(orvel::irrlicht SYSTEM INTERFACE ${IRRLICHT_INCLUDE_DIR})
target_link_libraries(orvel::irrlicht INTERFACE ${IRRLICHT_LIBRARY})

find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Charts Svg Test)
find_package(Threads REQUIRED)
