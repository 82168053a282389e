# Stages a disc folder that runs without Qt installed (cmake -P, through the script that
# cmake/QcdStandaloneDisc.cmake writes into the build folder). Set by that script:
#   QCD_STANDALONE_DIR    the folder to fill (emptied first)
#   QCD_PROGRAM           quorrin-cd linked with the run path $ORIGIN/lib
#   QCD_DISC_CONTENT      the disc's content: the sample disc staged by the build, or an
#                         author's own folder (only read)
#   QCD_QT_PLUGINS        Qt's plugin folder
#   QCD_STANDALONE_FILES  this folder: qt.conf and the files at the disc's root
#
# Result:
#   quorrin-cd, qt.conf, autorun.sh, .xdg-volume-info, autorun.inf, .VolumeIcon.png
#   lib/           every library the program and the plugins need, but the host's own
#   lib/plugins/   the Qt plugins below
#   and the disc's content.
cmake_minimum_required(VERSION 3.25)

foreach(var QCD_STANDALONE_DIR QCD_PROGRAM QCD_DISC_CONTENT QCD_QT_PLUGINS QCD_STANDALONE_FILES)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${QCD_PROGRAM}")
  message(FATAL_ERROR "${QCD_PROGRAM} is missing: build the target quorrin-cd-standalone")
endif()
file(GLOB content_data LIST_DIRECTORIES true "${QCD_DISC_CONTENT}/[Dd][Aa][Tt][Aa]")
if(NOT content_data)
  message(FATAL_ERROR "${QCD_DISC_CONTENT} holds no disc content (no data folder); for the sample disc, build the target disc")
endif()

# Qt plugins, by folder. Plugins are loaded by name at run time, so no dependency scan
# finds them. platforms: X11, Wayland when Qt's Wayland client is installed, and
# offscreen; the X11 and Wayland platforms' own plugin sets; JPEG, GIF and ICO readers
# for pictures on the disc (BMP and PNG are built into Qt); compose keys for dead-key
# input. A name may be a wildcard; a plugin missing on the build machine is skipped,
# except the X11 and offscreen platforms.
set(required_plugins platforms/libqxcb.so platforms/libqoffscreen.so)
set(plugin_patterns
  platforms/libqxcb.so
  platforms/libqoffscreen.so
  platforms/libqwayland-generic.so
  platforms/libqwayland-egl.so
  xcbglintegrations/*.so
  wayland-shell-integration/*.so
  wayland-decoration-client/*.so
  wayland-graphics-integration-client/*.so
  imageformats/libqjpeg.so
  imageformats/libqgif.so
  imageformats/libqico.so
  platforminputcontexts/libcomposeplatforminputcontextplugin.so)

# Left to the host, never bundled:
# - the C library and its parts and the dynamic loader: they must match the running
#   kernel and each other, and every Linux system has them;
# - the OpenGL/EGL dispatch libraries (libglvnd): they hand calls on to the graphics
#   driver the host installed, so they belong with that driver; any machine with an X
#   server or a Wayland compositor carries them.
# Bundled on purpose: libstdc++ and libgcc_s (a host may carry older ones than the
# program needs), the X11/xcb and Wayland client libraries (stable protocol libraries;
# bundled, the disc needs no X11 client packages on a Wayland desktop), fontconfig,
# freetype, xkbcommon, ICU, D-Bus and the rest of what Qt links.
set(host_library_regexes
  "^ld-linux" "^linux-vdso" "^libc\\.so" "^libm\\.so" "^libmvec\\.so" "^libpthread\\.so"
  "^libdl\\.so" "^librt\\.so" "^libresolv\\.so" "^libutil\\.so" "^libanl\\.so"
  "^libnsl\\.so" "^libnss_" "^libBrokenLocale\\.so" "^libthread_db\\.so"
  "^libGL\\.so" "^libGLX\\.so" "^libEGL\\.so" "^libOpenGL\\.so" "^libGLdispatch\\.so"
  "^libGLESv[12]")

# Empty the target folder, refusing one that holds something else than a staged disc.
set(dest "${QCD_STANDALONE_DIR}")
file(GLOB existing LIST_DIRECTORIES true "${dest}/*")
if(existing AND NOT EXISTS "${dest}/qt.conf")
  message(FATAL_ERROR "${dest} is not empty and holds no staged disc; not touching it")
endif()
file(REMOVE_RECURSE "${dest}")
file(MAKE_DIRECTORY "${dest}/lib/plugins")

# The disc's content, then the program with its run path.
file(COPY "${QCD_DISC_CONTENT}/" DESTINATION "${dest}" PATTERN "quorrin-cd" EXCLUDE)
file(COPY_FILE "${QCD_PROGRAM}" "${dest}/quorrin-cd")
file(CHMOD "${dest}/quorrin-cd" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The plugins.
set(plugins)
foreach(pattern IN LISTS plugin_patterns)
  file(GLOB found "${QCD_QT_PLUGINS}/${pattern}")
  if(NOT found AND pattern IN_LIST required_plugins)
    message(FATAL_ERROR "Qt plugin ${QCD_QT_PLUGINS}/${pattern} is missing")
  endif()
  foreach(plugin IN LISTS found)
    file(RELATIVE_PATH rel "${QCD_QT_PLUGINS}" "${plugin}")
    get_filename_component(sub "${rel}" DIRECTORY)
    file(COPY "${plugin}" DESTINATION "${dest}/lib/plugins/${sub}" FOLLOW_SYMLINK_CHAIN)
    list(APPEND plugins "${plugin}")
  endforeach()
endforeach()

# Libraries Qt opens by name at run time rather than linking them: the X11 platform
# loads libXcursor for the desktop's cursor theme.
set(loaded_by_name libXcursor.so.1)

# Everything the program and the plugins link, directly or not: a first pass finds the
# library folders, where the libraries loaded by name are looked up; a second pass adds
# them and what they link.
set(scan_libraries)
foreach(pass 1 2)
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${QCD_PROGRAM}"
    MODULES ${plugins}
    LIBRARIES ${scan_libraries}
    RESOLVED_DEPENDENCIES_VAR libraries
    UNRESOLVED_DEPENDENCIES_VAR unresolved
    CONFLICTING_DEPENDENCIES_PREFIX conflict
    PRE_EXCLUDE_REGEXES ${host_library_regexes})
  if(pass EQUAL 2)
    break()
  endif()
  set(library_dirs)
  foreach(library IN LISTS libraries)
    get_filename_component(dir "${library}" DIRECTORY)
    list(APPEND library_dirs "${dir}")
  endforeach()
  list(REMOVE_DUPLICATES library_dirs)
  foreach(name IN LISTS loaded_by_name)
    set(found)
    foreach(dir IN LISTS library_dirs)
      if(EXISTS "${dir}/${name}")
        set(found "${dir}/${name}")
        break()
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${name}, which Qt loads at run time, is not in ${library_dirs}")
    endif()
    list(APPEND scan_libraries "${found}")
  endforeach()
endforeach()
list(APPEND libraries ${scan_libraries})
if(unresolved)
  message(FATAL_ERROR "Libraries not found: ${unresolved}")
endif()
# The same library reached as /lib/... and /usr/lib/... on a merged-/usr system is one
# file; other conflicts are real.
foreach(name IN LISTS conflict_FILENAMES)
  set(real_paths)
  foreach(path IN LISTS conflict_${name})
    file(REAL_PATH "${path}" real)
    list(APPEND real_paths "${real}")
  endforeach()
  list(REMOVE_DUPLICATES real_paths)
  list(LENGTH real_paths count)
  if(count GREATER 1)
    message(FATAL_ERROR "${name} found in more than one file: ${conflict_${name}}")
  endif()
  list(GET conflict_${name} 0 first)
  list(APPEND libraries "${first}")
endforeach()

# Each library under the name the loader asks for (its soname), as a plain file.
set(names)
foreach(library IN LISTS libraries)
  get_filename_component(name "${library}" NAME)
  if(name IN_LIST names)
    continue()
  endif()
  list(APPEND names "${name}")
  file(REAL_PATH "${library}" real)
  file(COPY_FILE "${real}" "${dest}/lib/${name}" ONLY_IF_DIFFERENT)
endforeach()

# The executable's RPATH reaches the dependencies of libraries and plugins only while
# they carry no run path of their own.
file(GLOB_RECURSE bundled "${dest}/lib/*.so*")
foreach(file IN LISTS bundled)
  file(READ_ELF "${file}" RUNPATH runpath RPATH rpath)
  if(runpath OR rpath)
    message(FATAL_ERROR "${file} carries its own run path (${runpath}${rpath})")
  endif()
endforeach()

# Qt finds its plugins through qt.conf next to the executable; the autostart script,
# the volume's name and icon at the root.
file(COPY "${QCD_STANDALONE_FILES}/qt.conf" DESTINATION "${dest}")
file(COPY "${QCD_STANDALONE_FILES}/autorun.sh" DESTINATION "${dest}"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                   WORLD_READ WORLD_EXECUTE)
foreach(file .xdg-volume-info autorun.inf .VolumeIcon.png)
  file(COPY "${QCD_STANDALONE_FILES}/${file}" DESTINATION "${dest}")
endforeach()

list(LENGTH names library_count)
list(LENGTH plugins plugin_count)
message(STATUS "Stand-alone disc in ${dest}: ${library_count} libraries, ${plugin_count} Qt plugins")
