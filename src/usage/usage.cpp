#include "usage/usage.hpp"

#include <cstdio>

#include "platform/platform.hpp"

namespace rotchamp {

namespace {

// Ends with "Version " and no line break: the version follows on that line.
constexpr const char* MAIN_TEXT =
    "\n"
    "Evaluation de la rotation de champ d'une monture Altazimutale\n"
    "Generation d'un fichier ROT.LST utilisable par Iris (https://iris.example.org/)\n"
    "\n"
    "rotchamp [-param] valeur [/option] valeur(s)\n"
    "\n"
    "Obligatoires :\n"
    "\t-l : latitude du lieu d'observation\n"
    "\t-a : azimuth objet (0 = nord, 90 = est)\n"
    "\t-h : hauteur objet\n"
    "\t-i : nombre images par seconde\n"
    "\t-n : nombre total d'images\n"
    "\t-x : abscisse du centre image\n"
    "\t-y : ordonnee du centre image\n"
    "Optionnels :\n"
    "\t/P : repertoire de travail d'Iris (ou repertoire courant)\n"
    "\t/T : rotation dans le sens trigonometrique\n"
    "\t/S : affiche le resultat a l'ecran sans creer de fichier\n"
    "\t/O : ajoute un temps en seconde au calcul (positif)\n"
    "\t/FP: Focale ET Taille pixel(" ROTCHAMP_MICRO_SIGN "mm), calcul le temps de pose Max.\n"
    "\t/E : liste exacte, recalculee pour chaque image (longues sequences)\n"
    "\t/C : objet (soleil, lune, planete) ou ascension droite (h) et declinaison (Deg) J2000\n"
    "\t/D : date et heure UTC de la premiere image (2026-12-24T21:30:00)\n"
    "\t/L : longitude du lieu (Deg, est positive)\n"
    "\t/V : video SER : nombre d'images, centre, date et heure de chaque image\n"
    "\t/G : image SVG de la rotation (sequence, et nuit avec /C)\n"
    "\t/CSV : tableau CSV de la sequence (une ligne par image)\n"
    "\t/R : video SER derotee (chaque image tournee de son angle exact)\n"
    "\n"
    "Exemple : rotchamp -l 49.5 -a 145.21 -h 61.7 -i 5 -n 350 -x 128 -y 128 /P c:\\wks\n"
    "Exemple : rotchamp -l 48.85 /L 2.35 /C jupiter /D 2026-12-24T21:30:00 -i 30 -n 5400 -x 320 -y 240\n"
    "\n"
    "\tVersion ";

constexpr const char* VERSION_TEXT = ROTCHAMP_VERSION;  // set by the build

constexpr const char* LICENCE_TEXT = " - Logiciel libre - https://rotchamp.example.org/";

}  // namespace

void print_usage() { std::printf("%s%s%s\n", MAIN_TEXT, VERSION_TEXT, LICENCE_TEXT); }

void print_version() { std::printf("rotchamp %s\n", VERSION_TEXT); }

}  // namespace rotchamp
