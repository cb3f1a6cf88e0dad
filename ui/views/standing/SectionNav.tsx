import { standingSections } from './loadSummary';

export function scrollToSection(id: string) {
  document.getElementById(id)?.scrollIntoView({ behavior: 'smooth', block: 'start' });
}

export function SectionNav({ onSection }: { onSection: (id: string) => void }) {
  return (
    <nav className="section-nav" aria-label="Sections">
      {standingSections.map((section) => (
        <button key={section.id} type="button" className="seg" onClick={() => onSection(section.id)}>
          {section.label}
        </button>
      ))}
    </nav>
  );
}
