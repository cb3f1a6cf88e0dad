import { sticksOverContent } from '../../platform/widgets/sticksOverContent';
import type { StandingSection } from './loadSummary';

/** Scrolls to the section and takes the focus there, so that Tab goes on from the section, not from the button. */
export function scrollToSection(id: string) {
  const heading = document.getElementById(id);
  heading?.scrollIntoView({ behavior: 'smooth', block: 'start' });
  heading?.focus({ preventScroll: true });
}

export function SectionNav({ sections, onSection }: { sections: readonly StandingSection[]; onSection: (id: string) => void }) {
  return (
    <nav className="section-nav" aria-label="Sections" {...sticksOverContent}>
      {sections.map((section) => (
        <button key={section.id} type="button" className="seg" onClick={() => onSection(section.id)}>
          {section.label}
        </button>
      ))}
    </nav>
  );
}
