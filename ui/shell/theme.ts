/**
 * The page's theme: the document element's `data-theme` follows setting `theme`. The page starts dark with
 * an inline background so nothing flashes before the first render; that background goes once the
 * stylesheet's variables take over.
 */
import { useEffect } from 'react';

export type Theme = 'dark' | 'light' | 'system';

/** "light" or "system" as set; anything else is the dark default. */
export function themeOf(setting: string | undefined): Theme {
  return setting === 'light' || setting === 'system' ? setting : 'dark';
}

export function useTheme(setting: string | undefined): void {
  const theme = themeOf(setting);
  useEffect(() => {
    const root = document.documentElement;
    root.setAttribute('data-theme', theme);
    root.style.removeProperty('background');
    root.style.removeProperty('background-color');
  }, [theme]);
}
