export const PRODUCT_TITLE = "Kesto Typing Tool";
