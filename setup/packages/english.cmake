# Texts of the English extension package.
set(QM_LANGUAGE_NAME "English")
set(QM_MENU_ADD_MODIFY "Add Modify Shopping")
set(QM_MENU_CHECKOUT "Checkout Shopping")
set(QM_MENU_INSERT "Insert Shopping Buttons")
set(QM_MENU_SETUP "Shopping Cart Setup")
set(QM_NO_FILE "Document must have a filename!")
set(QM_DESCRIPTION "Adds buy and checkout buttons of the Quillmart shopping cart to the page through cartlink.")
