/*
 * Maps a language code to one of seven constant text sets built into the program. The lookup walks
 * the translated table from the front and falls back to the English set, so the caller gets texts
 * for any code, an empty one included. The sets hold views of string literals, so the returned
 * reference and the views inside it stay valid for the whole run.
 */
#include "game/age/age_texts.h"

#include <array>
#include <utility>

namespace tt::game {

namespace {

constexpr AgeTexts kEnglish = {
    "Year",
    "OK",
    "Cancel",
    "Confirm",
    "Privacy policy",
    "Before your kids begin playing, we require an adult to configure the appropriate setting. "
    "Please select your birth year to confirm your status as an adult."};

// The size is written by hand and must match the entries: too large a number leaves pairs with an
// empty code, and an empty language code would then match one and get blank texts.
constexpr std::array<std::pair<std::string_view, AgeTexts>, 6> kTranslated = {{
    {"de",
     {"Jahr", "OK", "Abbrechen", "Bestätigen", "Datenschutzerklärung",
      "Bevor Ihre Kinder anfangen zu spielen, benötigen wir einen Erwachsenen, um die "
      "entsprechenden Einstellungen vorzunehmen. Bitte wählen Sie Ihr Geburtsjahr aus, um Ihren "
      "Status als Erwachsener zu bestätigen."}},
    {"es",
     {"Año", "OK", "Cancelar", "Confirmar", "Políticas de privacidad",
      "Antes de que sus hijos comiencen a jugar, necesitamos que un adulto configure la "
      "configuración apropiada. Por favor, seleccione su año de nacimiento para confirmar su "
      "estatus de adulto."}},
    {"fr",
     {"Année", "D'accord", "Annuler", "Confirmer", "Politique de confidentialité",
      "Avant que vos enfants commencent à jouer, nous avons besoin qu'un adulte configure les "
      "paramètres appropriés. Veuillez sélectionner votre année de naissance pour confirmer votre "
      "statut d'adulte."}},
    {"it",
     {"Anno", "OK", "Annulla", "Conferma", "Informativa privacy",
      "Prima che i tuoi figli inizino a giocare, richiediamo che un adulto configuri "
      "l'impostazione appropriata. Seleziona il tuo anno di nascita per confermare il tuo status "
      "di adulto."}},
    {"pl",
     {"Rok", "OK", "Anuluj", "Potwierdź", "Polityka prywatności",
      "Zanim Twoje dzieci zaczną grać, wymagamy, aby dorosły skonfigurował odpowiednie "
      "ustawienia. Proszę wybrać rok urodzenia, aby potwierdzić swój status dorosłego."}},
    {"pt",
     {"Ano", "OK", "Cancelar", "Confirmar", "Política de privacidade",
      "Antes de seus filhos começarem a jogar, precisamos que um adulto configure a configuração "
      "apropriada. Por favor, selecione seu ano de nascimento para confirmar seu status de "
      "adulto."}},
}};

}  // namespace

// The match is exact and case-sensitive: "de" finds German, while "DE" or "de-AT" reads English.
const AgeTexts& age_texts(std::string_view language_code) {
  // Bound by reference on purpose; a copy would die with the loop and leave the returned reference
  // dangling.
  for (const auto& [code, texts] : kTranslated)
    if (code == language_code) return texts;
  return kEnglish;
}

}  // namespace tt::game
