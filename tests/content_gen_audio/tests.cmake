# The generated-audio checks test the voice and sound tools' own code as well as their output.
target_link_libraries(${area}_tests PRIVATE yetan_voices_core)
if(TARGET yetan_sound_core)
  target_link_libraries(${area}_tests PRIVATE yetan_sound_core)
endif()
