// The form pictures are compiled into this library as resources (see CMakeLists.txt).
