import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "../assets/styles.css";
import { PRODUCT_TITLE } from "./product";
import { StartingScreen } from "./StartingScreen";

document.title = PRODUCT_TITLE;

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <StartingScreen />
  </StrictMode>,
);
