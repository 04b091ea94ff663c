import "./set_immediate_first";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "@/assets/styles.css";
import { preload_legacy_hindi_font } from "@/content/languages";
import { AppRoot } from "./AppRoot";

preload_legacy_hindi_font();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
