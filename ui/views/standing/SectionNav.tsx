import type { StandingSection } from './loadSummary';

export function scrollToSection(id: string) {
  document.getElementById(id)?.scrollIntoView({ behavior: 'smooth', block: 'start' });
}

export function SectionNav({ sections, onSection }: { sections: readonly StandingSection[]; onSection: (id: string) => void }) {
  return (
    <nav className="section-nav" aria-label="Sections">
      {sections.map((section) => (
        <button key={section.id} type="button" className="seg" onClick={() => onSection(section.id)}>
          {section.label}
        </button>
      ))}
    </nav>
  );
}
