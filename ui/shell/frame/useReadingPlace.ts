import { type RefObject, useEffect } from 'react';
import { type ReadingPlace, readingPlace, returnTo } from './readingPlace';

/** The frame's one-column layout (styles.css), in which the main area scrolls by itself. */
const oneColumn = '(max-width: 900px)';

/**
 * Keeps the reader's place when the window crosses into or out of one column: the place is noted after
 * each scroll, in the layout it was read in, and scrolled back to once the layout has switched.
 */
export function useReadingPlace(main: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const area = main.current;
    if (!area || typeof window.matchMedia !== 'function') return;
    const layout = window.matchMedia(oneColumn);
    let noted: { place: ReadingPlace; narrow: boolean } | null = null;
    const note = () => {
      noted = { place: readingPlace(area), narrow: layout.matches };
    };
    let frame = 0;
    const noteOnce = () => {
      if (frame !== 0) return;
      frame = requestAnimationFrame(() => {
        frame = 0;
        // The switch's own scroll (the old scroller's offset dropped) must not replace the place before it.
        if (noted === null || noted.narrow === layout.matches) note();
      });
    };
    const onSwitch = () => {
      if (noted !== null && noted.narrow !== layout.matches) returnTo(area, noted.place);
      note();
    };
    window.addEventListener('scroll', noteOnce, { passive: true });
    area.addEventListener('scroll', noteOnce, { passive: true });
    layout.addEventListener('change', onSwitch);
    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener('scroll', noteOnce);
      area.removeEventListener('scroll', noteOnce);
      layout.removeEventListener('change', onSwitch);
    };
  }, [main]);
}
