# Sanitizers (QUOR_SANITIZE): AddressSanitizer and UndefinedBehaviorSanitizer instrument the code
# that does the arithmetic and reads files, that is the core and modelling libraries, their test
# programs and the GUI sources that parse files or turn any value into pixels and texts (named in
# their folders with quor_sanitize_sources: the file readers, the chart layer), and the 3D viewer
# with its test program (OpenGL context and window
# lifetimes, where a call on a half-destroyed object is caught only by the vptr check). The compile options stay private to those; every program that links
# them gets the sanitizer runtimes through a public link option. The rest of the GUI and its
# tests are built without instrumentation (a Qt-heavy unit compiles about twice as fast).
set(QUOR_SANITIZE_COMPILE_OPTIONS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
set(QUOR_SANITIZE_LINK_OPTIONS -fsanitize=address,undefined)
if(QUOR_SANITIZE)
  # Whole stacks in the reports, through uninstrumented frames too.
  add_compile_options(-fno-omit-frame-pointer)
endif()

# Instruments every source of a target (a numeric library or a test program of one).
function(quor_sanitize target)
  if(QUOR_SANITIZE)
    target_compile_options(${target} PRIVATE ${QUOR_SANITIZE_COMPILE_OPTIONS})
    target_link_options(${target} PUBLIC ${QUOR_SANITIZE_LINK_OPTIONS})
    set_target_properties(${target} PROPERTIES QUOR_SANITIZED ON)
  endif()
endfunction()

# Instruments the named sources of a GUI target: the ones that read or parse files, so that the
# tests that feed them files run them under the sanitizers. Paths are relative to the folder
# that calls it (or absolute); a name that is not a source of the target is an error, so that a
# moved or renamed reader is not silently left out.
function(quor_sanitize_sources target)
  if(NOT QUOR_SANITIZE)
    return()
  endif()
  get_target_property(_dir ${target} SOURCE_DIR)
  get_target_property(_srcs ${target} SOURCES)
  set(_known)
  foreach(_s ${_srcs})
    get_filename_component(_abs ${_s} ABSOLUTE BASE_DIR ${_dir})
    list(APPEND _known ${_abs})
  endforeach()
  foreach(_f ${ARGN})
    get_filename_component(_abs ${_f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT _abs IN_LIST _known)
      message(FATAL_ERROR "quor_sanitize_sources: ${_f} is not a source of ${target}")
    endif()
    set_property(SOURCE ${_abs} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
                 ${QUOR_SANITIZE_COMPILE_OPTIONS})
    set_property(SOURCE ${_abs} TARGET_DIRECTORY ${target} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
  endforeach()
  target_link_options(${target} PUBLIC ${QUOR_SANITIZE_LINK_OPTIONS})
endfunction()

# One static library made of every source file of a folder and its subfolders (headers stay
# beside them).
function(quor_folder_library target)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_srcs)
    add_library(${target} STATIC ${_srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    quor_sanitize(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# Precompiled headers (QUOR_PCH, on by default). Most time of a GUI unit goes into parsing the
# same Qt, chart and test-framework headers; each GUI library and test program parses them once
# into a precompiled header instead. Sources with their own sanitizer options (above) skip it,
# since a header precompiled with other code-generation options cannot be used for them.
# ccache caches these units only with "sloppiness = pch_defines,time_macros" (./test sets it).
option(QUOR_PCH "Precompile the common Qt, chart and test headers" ON)
set(QUOR_PCH_STD <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional>
    <set> <string> <utility> <vector>)
set(QUOR_PCH_QT <qcustomplot.h> <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog>
    <QDir> <QFile> <QFileInfo> <QHBoxLayout> <QImage> <QLabel> <QLineEdit> <QMenu>
    <QMouseEvent> <QPainter> <QPointer> <QPushButton> <QSpinBox> <QString> <QToolButton>
    <QVBoxLayout> <QWidget>)
set(QUOR_PCH_QTTEST <QTemporaryDir> <QTest>)

# quor_precompile(target [QT] [TEST] [FROM donor]): the standard headers, with QT the Qt and chart
# headers, with TEST GoogleTest (and QtTest when QT is given too). FROM uses the header the donor
# target precompiled (same headers, same compiler options, the donor's definitions a subset of the
# target's): one precompiled header serves all the GUI libraries, one all the GUI test programs.
function(quor_precompile target)
  if(NOT QUOR_PCH OR NOT TARGET ${target})
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 _a "QT;TEST" "FROM" "")
  if(_a_FROM AND TARGET ${_a_FROM})
    # A target instrumented whole (quor_sanitize) cannot use the header of an uninstrumented
    # donor; it goes without one (its units are few).
    get_target_property(_sanitized ${target} QUOR_SANITIZED)
    get_target_property(_donor_sanitized ${_a_FROM} QUOR_SANITIZED)
    if(NOT _sanitized AND _donor_sanitized OR _sanitized AND NOT _donor_sanitized)
      return()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${_a_FROM})
    return()
  endif()
  set(_headers ${QUOR_PCH_STD})
  if(_a_QT)
    list(APPEND _headers ${QUOR_PCH_QT})
  endif()
  if(_a_TEST)
    list(APPEND _headers <gtest/gtest.h>)
    if(_a_QT)
      list(APPEND _headers ${QUOR_PCH_QTTEST})
    endif()
  endif()
  target_precompile_headers(${target} PRIVATE ${_headers})
endfunction()
