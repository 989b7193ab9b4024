add_executable(bench_vcl_canvas vcl_canvas.cpp)
target_link_libraries(bench_vcl_canvas PRIVATE vcl_core Qt6::Widgets)
