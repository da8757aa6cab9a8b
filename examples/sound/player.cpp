// A sound player: plays the notes of a short tune from the Sounds folder
// beside the program, one after another, then the whole chord.
#include "sound.h"

#include <iostream>
#include <string>

int Main() {
    const std::string tune[] = {"c", "e", "g", "e", "c"};
    for (const std::string& note : tune) {
        std::cout << "Playing " << note << std::endl;
        playNamedSound(note + ".wav");
    }
    std::cout << "Playing the chord" << std::endl;
    playNamedSound("chord.wav");
    std::cout << "Done." << std::endl;
    return 0;
}
