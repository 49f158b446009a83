# Texts of the Italian extension package.
set(QM_LANGUAGE_NAME "Italian")
set(QM_MENU_ADD_MODIFY "Aggiungi o modifica acquisto")
set(QM_MENU_CHECKOUT "Cassa")
set(QM_MENU_INSERT "Inserisci pulsanti di acquisto")
set(QM_MENU_SETUP "Impostazioni del carrello")
set(QM_NO_FILE "Il documento deve avere un nome di file!")
set(QM_DESCRIPTION "Aggiunge alla pagina i pulsanti di acquisto e di cassa del carrello Quillmart tramite cartlink.")
