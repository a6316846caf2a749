/*
 * Holds the companion's built-in texts as fixed-width tables and lists them by name in
 * kTextTables. Including the header matters here: its extern declarations give these const arrays
 * external linkage, which const objects at namespace scope otherwise lack.
 */
#include "companion/TextTables.h"

namespace zorvu {

// The order of this row is the language index for the tables below: 0 English, 1 French, 2 German,
// 3 Italian, 4 Spanish. Width 3 is two letters and the NUL.
const char TXT_ZORVU_LANGUAGES[kLanguageCount][3] = {"EN", "FR", "DE", "IT", "SP"};
// "Accueil" fills its entry exactly, seven letters and the NUL. A longer text does not compile
// until the width grows; shorter ones are padded with zeros.
const char TXT_FOOTER_HOME[kLanguageCount][8] = {"Home", "Accueil", "Home", "Home", "Inicio"};
const char TXT_FOOTER_INBOX[kLanguageCount][16] = {"Inbox", "Messagerie", "Inbox", "Messaggi", "Mensajes"};
const char TXT_FOOTER_FRIENDS[kLanguageCount][16] = {"Friends", "Amis", "Freunde", "Amici", "Amigos"};
const char TXT_FOOTER_GAMES[kLanguageCount][8] = {"Games", "Jeux", "Spiele", "Giochi", "Juegos"};
// Accented letters are octal escapes of their Latin-1 codes, \374 being u with diaeresis. An octal
// escape ends after three digits, whereas a hexadecimal one would swallow the following "c" as
// another digit.
const char TXT_BACK[kLanguageCount][10] = {"Back", "Retour", "Zur\374ck", "Indietro", "Atr\341s"};
const char TXT_EDIT[kLanguageCount][16] = {"Edit", "Modifier", "Bearbeiten", "Modifica", "Editar"};
const char TXT_ZORVU_CANCEL[kLanguageCount][16] = {"Cancel", "Annuler", "Abbrechen", "Annulla", "Cancelar"};
// "Envoyer" leaves no spare byte in this width either.
const char TXT_SEND[kLanguageCount][8] = {"Send", "Envoyer", "Senden", "Invia", "Enviar"};
// The space after the colon belongs to the text, here and in TXT_SUBJECT. \300 is a capital A with
// grave accent.
const char TXT_SEND_TO[kLanguageCount][8] = {"To: ", "\300: ", "An: ", "A: ", "Para: "};
const char TXT_SUBJECT[kLanguageCount][32] = {"Subject: ", "Objet: ", "Betreff: ", "Oggetto: ", "Asunto: "};
const char TXT_EMAIL[kLanguageCount][32] = {"Email", "E-mail", "E-Mail-Adresse", "E-mail", "Correo electr\363nico"};
const char TXT_INTERACT[kLanguageCount][16] = {"Interact", "Interagir", "Interagieren", "Azioni", "Interacci\363n"};
const char TXT_SEND_MESSAGE[kLanguageCount][32] = {"Send Message", "Envoyer message", "Nachricht abschicken", "Invia messaggio", "Enviar mensaje"};
const char TXT_NEW_MESSAGE[kLanguageCount][32] = {"New message", "Nouveau message", "Neue Nachricht", "Nuovo messaggio", "Mensaje nuevo"};
const char TXT_DELETE_FRIEND[kLanguageCount][32] = {"Delete Friend", "Supprimer ami(e)", "Freund l\366schen", "Cancella amico", "Borrar amigo"};
const char TXT_ADD_FRIEND[kLanguageCount][32] = {"Add as friend", "Ajouter comme ami(e)", "Als Freund hinzuf\374gen", "Aggiungi amico", "A\361adir como amigo"};
const char TXT_RATE[kLanguageCount][16] = {"Rate", "Evaluer", "Bewerten", "Dai un voto", "Valorar"};
const char TXT_RATE_UP[kLanguageCount][32] = {"Thumbs up", "J'aime", "Gef\344llt mir", "Consigliato", "Positivo"};
const char TXT_RATE_DOWN[kLanguageCount][32] = {"Thumbs down", "Je n'aime pas", "Gef\344llt mir nicht", "Sconsigliato", "Negativo"};
const char TXT_COMPARE_GAMES[kLanguageCount][32] = {"Compare Games", "Comparer des jeux", "Spiele vergleichen", "Confronta giochi", "Comparar juegos"};
// The Italian text has 37 characters, too many for the width of 32 used by the shorter captions.
const char TXT_RECOMMEND_VIA[kLanguageCount][64] = {"Recommend game via", "Recommander un jeu via", "W\344hle eine Option", "Consiglia il gioco agli amici tramite", "Recomendar juego por"};
const char TXT_NO_RECIEPIENTS[kLanguageCount][64] = {"Please select at least one recipient", "S\351lectionnez au moins un destinataire.", "W\344hle bitte mindestens einen Empf\344nger.", "Seleziona almeno un destinatario", "Por favor, elige al menos un destinatario."};
// The German entry is the longest here with 46 characters, which leaves 17 for a longer wording
// beside the NUL.
const char TXT_EMPTY_MESSAGE[kLanguageCount][64] = {"You cannot send an empty message", "Vous ne pouvez pas envoyer de message vide.", "Du kannst die Nachricht nicht leer abschicken.", "Non puoi inviare il messaggio vuoto", "No puedes enviar un mensaje vac\355o."};
const char TXT_SEND_FAILED[kLanguageCount][64] = {"The message could not be sent", "Le message n'a pas pu \352tre envoy\351.", "Die Nachricht konnte nicht gesendet werden.", "Impossibile inviare il messaggio", "No se pudo enviar el mensaje."};

// Taking the address of the first character brings tables of different widths to one pointer type,
// so the width must be given beside it. It has to equal the second dimension of the array: the
// Italian TXT_BACK starts at byte 3 * 10 = 30. Changing a width means changing the definition, the
// header's declaration and this row together; a new table needs a row here to be listed.
const TextTable kTextTables[] = {
    {"TXT_ZORVU_LANGUAGES", &TXT_ZORVU_LANGUAGES[0][0], 3},
    {"TXT_FOOTER_HOME", &TXT_FOOTER_HOME[0][0], 8},
    {"TXT_FOOTER_INBOX", &TXT_FOOTER_INBOX[0][0], 16},
    {"TXT_FOOTER_FRIENDS", &TXT_FOOTER_FRIENDS[0][0], 16},
    {"TXT_FOOTER_GAMES", &TXT_FOOTER_GAMES[0][0], 8},
    {"TXT_BACK", &TXT_BACK[0][0], 10},
    {"TXT_EDIT", &TXT_EDIT[0][0], 16},
    {"TXT_ZORVU_CANCEL", &TXT_ZORVU_CANCEL[0][0], 16},
    {"TXT_SEND", &TXT_SEND[0][0], 8},
    {"TXT_SEND_TO", &TXT_SEND_TO[0][0], 8},
    {"TXT_SUBJECT", &TXT_SUBJECT[0][0], 32},
    {"TXT_EMAIL", &TXT_EMAIL[0][0], 32},
    {"TXT_INTERACT", &TXT_INTERACT[0][0], 16},
    {"TXT_SEND_MESSAGE", &TXT_SEND_MESSAGE[0][0], 32},
    {"TXT_NEW_MESSAGE", &TXT_NEW_MESSAGE[0][0], 32},
    {"TXT_DELETE_FRIEND", &TXT_DELETE_FRIEND[0][0], 32},
    {"TXT_ADD_FRIEND", &TXT_ADD_FRIEND[0][0], 32},
    {"TXT_RATE", &TXT_RATE[0][0], 16},
    {"TXT_RATE_UP", &TXT_RATE_UP[0][0], 32},
    {"TXT_RATE_DOWN", &TXT_RATE_DOWN[0][0], 32},
    {"TXT_COMPARE_GAMES", &TXT_COMPARE_GAMES[0][0], 32},
    {"TXT_RECOMMEND_VIA", &TXT_RECOMMEND_VIA[0][0], 64},
    {"TXT_NO_RECIEPIENTS", &TXT_NO_RECIEPIENTS[0][0], 64},
    {"TXT_EMPTY_MESSAGE", &TXT_EMPTY_MESSAGE[0][0], 64},
    {"TXT_SEND_FAILED", &TXT_SEND_FAILED[0][0], 64},
};
// Taken from the array itself, so it follows when rows are added or removed.
const size_t kTextTableCount = sizeof(kTextTables) / sizeof(kTextTables[0]);

}  // namespace zorvu
