# Shipped content: the text files are encrypted with stunt-cipher at build time, so plain text
# never lands in StreamingAssets/ or backend/. Pictures are copied as they are.
#   <build>/assets/StreamingAssets/  the app's streaming assets, GameId-prefixed
#   <build>/assets/backend/          the demo backend's root (config/*.txt, promo/...)
set(STUNT_GAME_ID "RRSC" CACHE STRING "File-name prefix of the streaming-assets files (the GameId)")

if(NOT TARGET stunt-cipher)
  message(WARNING "stunt-cipher is not built; the encrypted assets are skipped")
  return()
endif()

set(ASSET_SOURCE ${PROJECT_SOURCE_DIR}/assets)
set(ASSET_OUT ${CMAKE_BINARY_DIR}/assets)
set(STREAMING_OUT ${ASSET_OUT}/StreamingAssets)
set(BACKEND_OUT ${ASSET_OUT}/backend)
set(ASSET_SETTINGS ${ASSET_OUT}/player-settings.ini)
set(ASSET_OUTPUTS "")

# stunt_encrypt_asset(IN OUT): OUT is the cipher text of IN, with the pass phrase of the settings.
function(stunt_encrypt_asset in out)
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND $<TARGET_FILE:stunt-cipher> --settings ${ASSET_SETTINGS} encrypt-file ${in} ${out}
    DEPENDS ${in} ${ASSET_SETTINGS} stunt-cipher
    COMMENT "Encrypting ${out}"
    VERBATIM)
  set(ASSET_OUTPUTS ${ASSET_OUTPUTS} ${out} PARENT_SCOPE)
endfunction()

function(stunt_copy_asset in out)
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${in} ${out}
    DEPENDS ${in}
    VERBATIM)
  set(ASSET_OUTPUTS ${ASSET_OUTPUTS} ${out} PARENT_SCOPE)
endfunction()

foreach(name UserDetails.xml LoadText.txt UserContent.txt)
  stunt_encrypt_asset(${ASSET_SOURCE}/config/${name} ${STREAMING_OUT}/${STUNT_GAME_ID}${name})
endforeach()
# Off Android the loading words are read without the prefix.
stunt_encrypt_asset(${ASSET_SOURCE}/config/LoadText.txt ${STREAMING_OUT}/LoadText.txt)

foreach(name Disclaimer.png UserSplash.jpg ConsentS1.jpg ConsentS2.jpg PrivacyPanel.jpg WithDrawpanel.jpg)
  stunt_copy_asset(${ASSET_SOURCE}/pictures/${name} ${STREAMING_OUT}/${STUNT_GAME_ID}${name})
endforeach()

stunt_encrypt_asset(${ASSET_SOURCE}/backend-src/account.xml ${BACKEND_OUT}/config/account.txt)
stunt_encrypt_asset(${ASSET_SOURCE}/backend-src/global.xml ${BACKEND_OUT}/config/global.txt)
file(GLOB_RECURSE PROMO_PICTURES CONFIGURE_DEPENDS RELATIVE ${ASSET_SOURCE}/backend-src/promo
  ${ASSET_SOURCE}/backend-src/promo/*)
foreach(picture IN LISTS PROMO_PICTURES)
  stunt_copy_asset(${ASSET_SOURCE}/backend-src/promo/${picture} ${BACKEND_OUT}/promo/${picture})
endforeach()

# Authored game data read at run time: courses and cars.
file(GLOB_RECURSE GAME_DATA CONFIGURE_DEPENDS RELATIVE ${ASSET_SOURCE} ${ASSET_SOURCE}/courses/* ${ASSET_SOURCE}/cars/*)
foreach(file IN LISTS GAME_DATA)
  stunt_copy_asset(${ASSET_SOURCE}/${file} ${CMAKE_BINARY_DIR}/assets/${file})
endforeach()

add_custom_target(assets ALL DEPENDS ${ASSET_OUTPUTS})
