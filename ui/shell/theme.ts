/**
 * The page's theme: the document element's `data-theme` follows setting `theme`. The page starts dark with
 * an inline background so nothing flashes before the first render; that background goes once the
 * stylesheet's variables take over.
 */
import { useLayoutEffect } from 'react';

export type Theme = 'dark' | 'light' | 'system';

/** "light" or "system" as set; anything else is the dark default. */
export function themeOf(setting: string | undefined): Theme {
  return setting === 'light' || setting === 'system' ? setting : 'dark';
}

/**
 * `setting` is null while the settings are not read yet: the document keeps the theme it shows, the dark
 * start, rather than turning dark until they are in. The theme is set
 * before the frame of the render that reads it is painted: set after, that frame showed the page in the
 * theme it had before, and the whole page was styled and painted twice.
 */
export function useTheme(setting: string | undefined | null): void {
  const theme = setting === null ? null : themeOf(setting);
  useLayoutEffect(() => {
    if (theme === null) return;
    const root = document.documentElement;
    root.setAttribute('data-theme', theme);
    root.style.removeProperty('background');
    root.style.removeProperty('background-color');
  }, [theme]);
}
