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

/**
 * `setting` is null while the settings are not read yet: the document keeps the theme it shows, the dark
 * start or the theme of a kept first screen, rather than turning dark until they are in.
 */
export function useTheme(setting: string | undefined | null): void {
  const theme = setting === null ? null : themeOf(setting);
  useEffect(() => {
    if (theme === null) return;
    const root = document.documentElement;
    root.setAttribute('data-theme', theme);
    root.style.removeProperty('background');
    root.style.removeProperty('background-color');
  }, [theme]);
}
