// The table of texts: for every key of Text, in the same order, its French
// and its English form. The French forms are the program's texts as they
// have always been written (without accents on the console, where code pages
// differ; with them in the UTF-8 picture). The English forms use the field's
// words and put the same values, in the same formats, in the same order.
#pragma once

#include "platform/platform.hpp"
#include "texts/texts.hpp"

namespace rotchamp {

// Supplies the wording of console messages, refusals, reasons and SVG labels as rows of a key, a
// French form and an English form, many of them printf-style formats. Since one argument list has
// to fit either language, a changed conversion must change in both forms: PROGRESS_DEROTATION
// takes four unsigned values in each, and its %% prints a single percent sign. Accented text is
// spelled as UTF-8 bytes, and a hex escape swallows every hex digit after it, so a following
// letter a to f is escaped too: "lin\xC3\xA9\x61ire" keeps its a apart from the \xA9 before it.
inline constexpr TextForms TEXT_TABLE[] = {
    {Text::USAGE,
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
     "\t--lang : langue des messages (fr, en)\n"
     "\n"
     "Exemple : rotchamp -l 49.5 -a 145.21 -h 61.7 -i 5 -n 350 -x 128 -y 128 /P c:\\wks\n"
     "Exemple : rotchamp -l 48.85 /L 2.35 /C jupiter /D 2026-12-24T21:30:00 -i 30 -n 5400 -x 320 -y 240\n"
     "\n"
     "\tVersion %s - Logiciel libre - https://rotchamp.example.org/\n",
     "\n"
     "Field rotation of an alt-azimuth mount\n"
     "Writes a ROT.LST file for Iris (https://iris.example.org/)\n"
     "\n"
     "rotchamp [-param] value [/option] value(s)\n"
     "\n"
     "Required:\n"
     "\t-l : latitude of the observing site\n"
     "\t-a : object azimuth (0 = north, 90 = east)\n"
     "\t-h : object altitude\n"
     "\t-i : images per second\n"
     "\t-n : total number of images\n"
     "\t-x : abscissa of the image centre\n"
     "\t-y : ordinate of the image centre\n"
     "Optional:\n"
     "\t/P : Iris working directory (or the current directory)\n"
     "\t/T : rotation counted counterclockwise\n"
     "\t/S : shows the result on the screen without writing a file\n"
     "\t/O : adds a time in seconds to the computation (positive)\n"
     "\t/FP: focal length AND pixel size (" ROTCHAMP_MICRO_SIGN "m), computes the longest exposure\n"
     "\t/E : exact list, computed again for each image (long sequences)\n"
     "\t/C : object (sun, moon, planet) or right ascension (h) and declination (deg) J2000\n"
     "\t/D : UTC date and time of the first image (2026-12-24T21:30:00)\n"
     "\t/L : site longitude (deg, east positive)\n"
     "\t/V : SER video: image count, centre, date and time of each image\n"
     "\t/G : SVG picture of the rotation (sequence, and night with /C)\n"
     "\t/CSV : CSV table of the sequence (one line per image)\n"
     "\t/R : derotated SER video (each image turned by its exact angle)\n"
     "\t--lang : language of the messages (fr, en)\n"
     "\n"
     "Example: rotchamp -l 49.5 -a 145.21 -h 61.7 -i 5 -n 350 -x 128 -y 128 /P c:\\wks\n"
     "Example: rotchamp -l 48.85 /L 2.35 /C jupiter /D 2026-12-24T21:30:00 -i 30 -n 5400 -x 320 -y 240\n"
     "\n"
     "\tVersion %s - Free software - https://rotchamp.example.org/\n"},
    {Text::VERSION_LINE, "rotchamp %s\n", "rotchamp %s\n"},

    {Text::QUESTION_LATITUDE, "Latitude du lieu d'observation :", "Latitude of the observing site:"},
    {Text::QUESTION_AZIMUTH, "Azimuth de l'objet :", "Azimuth of the object:"},
    {Text::QUESTION_ALTITUDE, "Hauteur de l'objet :", "Altitude of the object:"},
    {Text::QUESTION_IMAGES_PER_SECOND, "Nombre d'images par secondes :", "Images per second:"},
    {Text::QUESTION_IMAGE_COUNT, "Nombre total d'images :", "Total number of images:"},
    {Text::QUESTION_CENTER_X, "Abscisse du centre de l'image :", "Abscissa of the image centre:"},
    {Text::QUESTION_CENTER_Y, "Ordonnee du centre de l'image :", "Ordinate of the image centre:"},

    {Text::SUMMARY_POSITION, "-> Position calculee : azimuth %.3f Deg, hauteur %.3f Deg le %s UTC",
     "-> Computed position: azimuth %.3f deg, altitude %.3f deg on %s UTC"},
    {Text::SUMMARY_VIDEO, "-> Video %s : %u images de %ux%u, du %s au %s UTC (%.3f images par sec.)",
     "-> Video %s: %u images of %ux%u, from %s to %s UTC (%.3f images per second)"},
    {Text::SUMMARY_VIDEO_UNDATED, "-> Video %s : %u images de %ux%u, date inconnue (%.3f images par sec.)",
     "-> Video %s: %u images of %ux%u, date unknown (%.3f images per second)"},
    {Text::SUMMARY_RATE, "-> L'angle horaire est de : %.3f Deg (%.3f Deg par sec.)",
     "-> Field rotation rate: %.3f deg/h (%.3f deg/s)"},
    {Text::SUMMARY_ANGLE_PER_IMAGE, "-> L'angle moyen est de : %.3f Deg par image", "-> Rotation per image: %.3f deg"},
    {Text::SUMMARY_SEQUENCE_ANGLE, "-> L'angle evalue est de : %.3f Deg pour %.2f sec.",
     "-> Estimated rotation: %.3f deg over %.2f s"},
    {Text::SUMMARY_EXACT_ANGLE, "-> L'angle exact est de : %.3f Deg pour %.2f sec.",
     "-> Exact rotation: %.3f deg over %.2f s"},
    {Text::SUMMARY_MAX_EXPOSURE, "-> La pose maximum est de : %.3f sec. par image",
     "-> Longest exposure: %.3f s per image"},
    {Text::SUMMARY_CORNER, "-> Pose max pour 1 pixel de rotation au coin : %.3f sec. (rayon %.0f pixels)",
     "-> Longest exposure for 1 pixel of rotation at the corner: %.3f s (radius %.0f pixels)"},
    {Text::SUMMARY_CORNER_UNLIMITED, "-> Pose max pour 1 pixel de rotation au coin : illimitee (rayon %.0f pixels)",
     "-> Longest exposure for 1 pixel of rotation at the corner: unlimited (radius %.0f pixels)"},
    {Text::SUMMARY_CORNER_NOT_COMPUTED, "-> Pose max pour 1 pixel de rotation au coin : incalculable",
     "-> Longest exposure for 1 pixel of rotation at the corner: cannot be computed"},
    {Text::SUMMARY_TIME_OFFSET, "-> Un Temps de %.6f sec. est ajoute a la sequence",
     "-> A time of %.6f s is added to the sequence"},
    {Text::SUMMARY_VIDEO_ANGLES, "-> Angle au debut et a la fin : %.3f et %.3f Deg",
     "-> Angle at the start and at the end: %.3f and %.3f deg"},
    {Text::SUMMARY_NIGHT, "-> Nuit : %u videos, %u images, du %s au %s UTC",
     "-> Night: %u videos, %u images, from %s to %s UTC"},
    {Text::LIST_VIDEO_HEADING, "Video %s :", "Video %s:"},
    // %s is the list's file: rot.lst, or a night's <video>.lst.
    {Text::CLOSING, "Fichier %s genere, utilisez la commande Iris : file_rot\n\n",
     "File %s written; use the Iris command: file_rot\n\n"},

    {Text::NOTICE_READ_IN_PART, "Attention : \"%s\" lu comme %s", "Warning: \"%s\" read as %s"},
    {Text::NOTICE_IGNORED_ARGUMENT, "Attention : argument \"%s\" ignore", "Warning: argument \"%s\" ignored"},
    {Text::NOTICE_LATITUDE_OUT_OF_RANGE, "Attention : latitude %s hors de -90..90 degres",
     "Warning: latitude %s outside -90..90 degrees"},
    {Text::NOTICE_ALTITUDE_OUT_OF_RANGE, "Attention : hauteur %s hors de 0..90 degres",
     "Warning: altitude %s outside 0..90 degrees"},
    {Text::NOTICE_NEAR_ZENITH,
     "Attention : l'objet passe a %.2f Deg du zenith ; la rotation de champ y atteint %.2f Deg par seconde",
     "Warning: the object passes %.2f deg from the zenith; the field rotation there reaches %.2f deg/s"},
    {Text::NOTICE_LINEAR_LIST_OFF,
     "Attention : a la derniere image la liste lineaire s'ecarte de %.3f Deg de la rotation exacte ; /E donne la "
     "liste exacte",
     "Warning: at the last image the linear list is %.3f deg off the exact rotation; /E gives the exact list"},
    {Text::NOTICE_POSITION_IGNORED, "Attention : -a et -h ignores, position calculee pour l'objet /C",
     "Warning: -a and -h ignored, position computed for the object /C"},
    {Text::NOTICE_DATE_AND_LONGITUDE_UNUSED, "Attention : /D et /L ne servent qu'avec /C",
     "Warning: /D and /L are used only with /C"},
    {Text::NOTICE_BEFORE_UTC,
     "Attention : le %s est avant 1960 : UTC n'existe pas encore, le temps est pris comme TT - 32.184 s",
     "Warning: %s is before 1960: UTC does not exist yet, the time is taken as TT - 32.184 s"},
    {Text::NOTICE_DATE_DIFFERS, "Attention : /D differe de %s de la premiere image de la video (%s UTC) ; /D est pris",
     "Warning: /D differs by %s from the first image of the video (%s UTC); /D is used"},
    {Text::NOTICE_DATE_DIFFERS_BY_A_ZONE,
     "Attention : /D differe de %s de la premiere image de la video (%s UTC) ; /D est pris (decalage horaire ?)",
     "Warning: /D differs by %s from the first image of the video (%s UTC); /D is used (time zone offset?)"},
    {Text::NOTICE_VIDEO_COUNT_WAS_ZERO,
     "Attention : video %s : nombre d'images 0 dans l'en-tete, %u images completes comptees dans le fichier",
     "Warning: video %s: image count 0 in the header, %u complete images counted in the file"},
    {Text::NOTICE_VIDEO_TRUNCATED,
     "Attention : video %s incomplete : %u images completes sur %u, sans horodatage par image",
     "Warning: video %s incomplete: %u complete images of %u, without timestamps per image"},
    {Text::NOTICE_VIDEO_PARTIAL_TRAILER,
     "Attention : video %s : horodatages incomplets, date de l'en-tete et cadence -i utilisees",
     "Warning: video %s: incomplete timestamps, the header's date and the rate -i used"},
    {Text::NOTICE_VIDEO_UNUSABLE_TIMESTAMPS,
     "Attention : video %s : horodatages nuls, decroissants ou hors calendrier, date de l'en-tete et cadence -i "
     "utilisees",
     "Warning: video %s: timestamps zero, decreasing or outside the calendar, the header's date and the rate -i "
     "used"},
    {Text::NOTICE_VIDEO_LOCAL_TIMESTAMPS, "Attention : video %s : horodatages en heure locale, decales de %.2f h pour l'UTC",
     "Warning: video %s: timestamps in local time, shifted by %.2f h to UTC"},
    {Text::NOTICE_VIDEO_BYTE_ORDER,
     "Attention : video %s : ordre des octets contraire a l'en-tete, pris d'apres la premiere image",
     "Warning: video %s: byte order contrary to the header, taken from the first image"},
    {Text::NOTICE_VIDEO_MOSAIC_IN_RGB, "Attention : video %s : mosaique %s derotee en RVB",
     "Warning: video %s: mosaic %s derotated in RGB"},
    {Text::NOTICE_CAPTURE_LOG_DIFFERS,
     "Attention : le journal %s differe de %s de la video ; les horodatages de la video sont pris",
     "Warning: the log %s differs by %s from the video; the video's timestamps are used"},
    {Text::NOTICE_CAPTURE_LOG_UNREADABLE, "Attention : journal %s illisible (%s)", "Warning: log %s unreadable (%s)"},
    {Text::PROGRESS_DEROTATION, "Derotation : %u / %u images (%u %%), %u s restantes",
     "Derotation: %u / %u images (%u %%), %u s left"},

    {Text::REFUSAL_UNKNOWN_LANGUAGE, "Langue inconnue : %s (fr, en)", "Unknown language: %s (fr, en)"},
    {Text::REFUSAL_TOO_MANY_IMAGES, "Nombre total d'images trop grand (maximum 16777216)",
     "Total number of images too large (at most 16777216)"},
    {Text::REFUSAL_NO_IMAGES, "Aucune image a lister : le nombre d'images et la cadence doivent etre positifs",
     "No image to list: the number of images and the rate must be positive"},
    {Text::REFUSAL_EXACT_LIST_WITHOUT_SKY, "La liste exacte demande une latitude et une hauteur entre -90 et 90",
     "The exact list needs a latitude and an altitude between -90 and 90"},
    {Text::REFUSAL_OBJECT_NEEDS_DATE_AND_LONGITUDE,
     "L'objet /C demande /D (date et heure UTC) et /L (longitude du lieu)",
     "The object /C needs /D (UTC date and time) and /L (site longitude)"},
    {Text::REFUSAL_UNKNOWN_OBJECT,
     "Objet inconnu : \"%s\" (soleil, lune, mercure, venus, mars, jupiter, saturne, uranus, neptune, ou AD DEC J2000)",
     "Unknown object: \"%s\" (sun, moon, mercury, venus, mars, jupiter, saturn, uranus, neptune, or RA DEC J2000)"},
    {Text::REFUSAL_COORDINATES_OUT_OF_RANGE, "Coordonnees hors limites : \"%s\"", "Coordinates out of range: \"%s\""},
    {Text::REFUSAL_INVALID_DATE, "Date invalide : \"%s\" (attendu par exemple 2026-12-24T21:30:00, en UTC)",
     "Invalid date: \"%s\" (expected for example 2026-12-24T21:30:00, in UTC)"},
    {Text::REFUSAL_UNREADABLE_VIDEO, "Fichier SER illisible : %s (%s)", "Unreadable SER file: %s (%s)"},
    {Text::REFUSAL_VIDEO_WITHOUT_TIME,
     "Video sans date ni heure : %s (plusieurs videos /V se rangent par l'heure de leur premiere image)",
     "Video without date or time: %s (several videos /V are put in order by the time of their first image)"},
    {Text::REFUSAL_DEROTATION_NEEDS_VIDEO, "/R demande une video /V", "/R needs a video /V"},
    {Text::REFUSAL_MOSAIC_NOT_DEROTATED, "La derotation ne gere pas la mosaique de %s (ColorID %d)",
     "Derotation does not handle the mosaic of %s (ColorID %d)"},
    {Text::REFUSAL_FILE_CLASH, "Fichiers en conflit : %s est aussi %s", "Conflicting files: %s is also %s"},
    {Text::FAILURE_READ, "Erreur de lecture de %s : %s", "Read error on %s: %s"},
    {Text::FAILURE_LIST_ON_SCREEN, "Impossible de creer %s : %s. Liste affichee a l'ecran.",
     "Cannot create %s: %s. List shown on the screen."},
    {Text::FAILURE_WRITE, "Erreur d'ecriture de %s : %s", "Write error on %s: %s"},
    {Text::FAILURE_NOT_CREATED, "Impossible de creer %s : %s", "Cannot create %s: %s"},
    {Text::FAILURE_STANDARD_OUTPUT, "Erreur d'ecriture sur la sortie standard : %s", "Write error on standard output: %s"},
    // The faults keep the words the arithmetic unit's runtime always printed.
    {Text::FAULT_LINE, "Floating point error: %s.", "Floating point error: %s."},
    {Text::FAULT_ABNORMAL_TERMINATION, "Abnormal program termination", "Abnormal program termination"},

    {Text::FAULT_NAME_DOMAIN, "Domain", "Domain"},
    {Text::FAULT_NAME_DENORMAL, "Denormal", "Denormal"},
    {Text::FAULT_NAME_DIVIDE_BY_ZERO, "Divide by 0", "Divide by 0"},
    {Text::FAULT_NAME_OVERFLOW, "Overflow", "Overflow"},
    {Text::FAULT_NAME_UNDERFLOW, "Underflow", "Underflow"},
    {Text::FAULT_NAME_PRECISION, "Partial loss of precision", "Partial loss of precision"},
    {Text::FAULT_NAME_STACK, "Stack fault", "Stack fault"},

    {Text::ROLE_VIDEO, "la video /V", "the video /V"},
    {Text::ROLE_LIST, "la liste rot.lst", "the list rot.lst"},
    {Text::ROLE_PICTURE, "l'image /G", "the picture /G"},
    {Text::ROLE_TABLE, "le tableau /CSV", "the table /CSV"},
    {Text::ROLE_DEROTATED_VIDEO, "la video /R", "the video /R"},
    {Text::ROLE_LIST_OF_VIDEO, "la liste de %s", "the list of %s"},
    {Text::ROLE_DEROTATED_VIDEO_OF_VIDEO, "la video /R de %s", "the video /R of %s"},

    {Text::REASON_NOT_REGULAR, "pas un fichier ordinaire", "not a regular file"},
    {Text::REASON_SHORT_HEADER, "en-tete de %u octets, 178 attendus", "header of %u bytes, 178 expected"},
    {Text::REASON_NO_SIGNATURE, "signature LUCAM-RECORDER absente", "no LUCAM-RECORDER signature"},
    {Text::REASON_WIDTH, "largeur %d", "width %d"},
    {Text::REASON_HEIGHT, "hauteur %d", "height %d"},
    {Text::REASON_DEPTH, "profondeur %d hors de 1..16", "depth %d outside 1..16"},
    {Text::REASON_FRAME_COUNT, "nombre d'images %d", "image count %d"},
    {Text::REASON_NO_COMPLETE_FRAME, "aucune image complete", "no complete image"},
    {Text::REASON_SHORTENED, "fichier raccourci pendant la lecture", "file shortened while it was read"},
    {Text::REASON_NO_SKY, "la latitude et la hauteur doivent etre entre -90 et 90",
     "the latitude and the altitude must be between -90 and 90"},
    {Text::REASON_LOG_NOT_A_COUNT, "%s %s : pas un nombre d'images", "%s %s: not an image count"},
    {Text::REASON_LOG_COUNT_RANGE, "%s %s hors de 1..4294967295", "%s %s outside 1..4294967295"},
    {Text::REASON_LOG_FIELD_ABSENT, "%s absent", "no %s"},
    {Text::REASON_LOG_NOT_UTC, "%s %s : pas une heure UTC AAAA-MM-JJThh:mm:ss.sssssssZ", "%s %s: not a UTC time YYYY-MM-DDThh:mm:ss.sssssssZ"},
    {Text::REASON_LOG_NOT_UT_TIME, "%s %s : pas une heure hhmmss.sss", "%s %s: not a time hhmmss.sss"},
    {Text::REASON_LOG_LT_FORM, "LT %s : pas de la forme UT -5h", "LT %s: not of the form UT -5h"},
    {Text::REASON_LOG_LT_RANGE, "LT %s hors de -14..14 h", "LT %s outside -14..14 h"},
    {Text::REASON_LOG_DATE_DIGITS, "Date %s : 6 chiffres attendus", "Date %s: 6 digits expected"},
    {Text::REASON_LOG_DATE_FORMAT, "Date_format %s inconnu (ddMMyy, MMddyy ou yyMMdd)", "Date_format %s unknown (ddMMyy, MMddyy or yyMMdd)"},
    {Text::REASON_LOG_NOT_A_DATE, "Date %s : pas une date au format %s", "Date %s: not a date in the format %s"},
    {Text::REASON_LOG_NO_DURATION, "%s egal a %s pour %u images", "%s equal to %s for %u images"},
    {Text::REASON_LOG_NO_CAMERA_SECTION, "section de la camera absente", "no camera section"},
    {Text::REASON_LOG_END_BEFORE_START, "EndCapture %s avant StartCapture %s", "EndCapture %s before StartCapture %s"},
    {Text::REASON_LOG_TOO_LARGE, "%u octets, %u au plus", "%u bytes, at most %u"},

    {Text::BODY_SUN, "Soleil", "Sun"},
    {Text::BODY_MOON, "Lune", "Moon"},
    {Text::BODY_MERCURY, "Mercure", "Mercury"},
    {Text::BODY_VENUS, "V\xC3\xA9nus", "Venus"},
    {Text::BODY_MARS, "Mars", "Mars"},
    {Text::BODY_JUPITER, "Jupiter", "Jupiter"},
    {Text::BODY_SATURN, "Saturne", "Saturn"},
    {Text::BODY_URANUS, "Uranus", "Uranus"},
    {Text::BODY_NEPTUNE, "Neptune", "Neptune"},

    // The picture is UTF-8: its French forms keep their accents.
    {Text::PICTURE_TITLE, "Rotation de champ : %s", "Field rotation: %s"},
    {Text::PICTURE_COORDINATES, "\xCE\xB1 %s, \xCE\xB4 %s (J2000)", "\xCE\xB1 %s, \xCE\xB4 %s (J2000)"},
    {Text::PICTURE_TYPED_POSITION, "objet \xC3\xA0 l'azimut %s\xC2\xB0, hauteur %s\xC2\xB0",
     "object at azimuth %s\xC2\xB0, altitude %s\xC2\xB0"},
    {Text::PICTURE_LATITUDE, "Latitude %s\xC2\xB0", "Latitude %s\xC2\xB0"},
    {Text::PICTURE_LONGITUDE, ", longitude %s\xC2\xB0", ", longitude %s\xC2\xB0"},
    {Text::PICTURE_FIRST_IMAGE, " \xE2\x80\x94 premi\xC3\xA8re image le %s", " \xE2\x80\x94 first image on %s"},
    {Text::PICTURE_ONE_IMAGE, " \xE2\x80\x94 %u image, %s", " \xE2\x80\x94 %u image, %s"},
    {Text::PICTURE_IMAGES, " \xE2\x80\x94 %u images, %s", " \xE2\x80\x94 %u images, %s"},
    {Text::PICTURE_NIGHT_IMAGES, " \xE2\x80\x94 %u vid\xC3\xA9os, %u images", " \xE2\x80\x94 %u videos, %u images"},
    {Text::RATE_IMAGES_PER_SECOND, "%s images par seconde", "%s images per second"},
    {Text::RATE_ONE_IMAGE_PER_SECOND, "1 image par seconde", "1 image per second"},
    {Text::RATE_ONE_IMAGE_EVERY, "1 image toutes les %s s", "1 image every %s s"},
    {Text::PICTURE_TIME_UTC, "Heure (UTC)", "Time (UTC)"},
    {Text::PICTURE_TIME_SINCE_FIRST_IMAGE, "Temps depuis la premi\xC3\xA8re image (secondes)",
     "Time since the first image (seconds)"},
    {Text::PICTURE_AT_CLOCK, "\xC3\xA0 %s UTC", "at %s UTC"},
    {Text::PICTURE_AT_SECONDS, "\xC3\xA0 t = %s s", "at t = %s s"},
    {Text::PICTURE_ANGLE_TITLE, "Angle de rotation du champ pendant la s\xC3\xA9quence",
     "Field rotation angle during the sequence"},
    {Text::PICTURE_NIGHT_ANGLE_TITLE, "Angle de rotation du champ pendant les vid\xC3\xA9os de la nuit",
     "Field rotation angle during the night's videos"},
    {Text::PICTURE_EXACT_ANGLE, "angle exact", "exact angle"},
    {Text::PICTURE_LINEAR_LIST, "liste lin\xC3\xA9\x61ire", "linear list"},
    {Text::PICTURE_LINEAR_ERROR, "\xC3\xA9\x63\x61rt de la liste lin\xC3\xA9\x61ire > 0.05\xC2\xB0",
     "linear list off by > 0.05\xC2\xB0"},
    {Text::PICTURE_ANGLE_AXIS, "angle (degr\xC3\xA9s)", "angle (degrees)"},
    {Text::PICTURE_RATE_TITLE, "Vitesse de rotation du champ", "Field rotation rate"},
    {Text::PICTURE_CLOSEST_TO_ZENITH, "plus pr\xC3\xA8s du z\xC3\xA9nith : z = %s %s", "closest to the zenith: z = %s %s"},
    {Text::PICTURE_RATE_LEGEND, "vitesse (degr\xC3\xA9s par minute)", "rotation rate (degrees per minute)"},
    {Text::PICTURE_RATE_AXIS, "degr\xC3\xA9s par minute", "degrees per minute"},
    {Text::PICTURE_NIGHT_ALTITUDE_TITLE,
     "La nuit : hauteur de l'objet, 12 heures avant et apr\xC3\xA8s la premi\xC3\xA8re image",
     "The night: altitude of the object, 12 hours before and after the first image"},
    {Text::PICTURE_ALTITUDE, "hauteur", "altitude"},
    {Text::PICTURE_SEQUENCE, "s\xC3\xA9quence", "sequence"},
    {Text::PICTURE_VIDEOS, "vid\xC3\xA9os", "videos"},
    {Text::PICTURE_DARKNESS_BELOW_12, "nuit (Soleil sous -12\xC2\xB0)", "night (Sun below -12\xC2\xB0)"},
    {Text::PICTURE_MERIDIAN, "m\xC3\xA9ridien", "meridian"},
    {Text::PICTURE_ALTITUDE_AXIS, "hauteur (degr\xC3\xA9s)", "altitude (degrees)"},
    {Text::PICTURE_NIGHT_RATE_TITLE, "La nuit : vitesse de rotation du champ", "The night: field rotation rate"},
    {Text::PICTURE_DARKNESS, "nuit", "night"},
};

}  // namespace rotchamp
