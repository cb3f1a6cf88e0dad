import { useMemo, useState } from 'react';
import { methodCards } from './cards';
import { countByLevel, groupByArea } from './groups';
import { LevelBadge } from './LevelBadge';
import { MethodsBibliography } from './MethodsBibliography';
import { useMethodOpener } from './methodsContext';
import { MethodsIntro } from './MethodsIntro';
import { filterMethodCards, methodSearchText } from './search';
import { methodSources } from './sources';
import type { EvidenceLevel } from './areas';
import type { MethodCard } from './types';

const levelCounts = countByLevel(methodCards);
const searchTexts = new Map(methodCards.map((card) => [card.id, methodSearchText(card)]));
const searchTextOf = (card: MethodCard) => searchTexts.get(card.id) ?? '';

/** The "methods" view: every card by area, searchable and filtered by level, and the whole bibliography. */
export function MethodsView() {
  const open = useMethodOpener();
  const [query, setQuery] = useState('');
  const [level, setLevel] = useState<EvidenceLevel | null>(null);
  const groups = useMemo(
    () => groupByArea(filterMethodCards(methodCards, { query, level }, searchTextOf)),
    [query, level],
  );
  const trimmed = query.trim();

  return (
    <div className="view">
      <MethodsIntro
        query={query}
        onQuery={setQuery}
        level={level}
        onLevel={setLevel}
        total={methodCards.length}
        counts={levelCounts}
      />
      {groups.length === 0 && <p className="empty">No method matches “{trimmed}”.</p>}
      {groups.map((group) => (
        <section key={group.area} className="card methods-area">
          <h2>{group.heading}</h2>
          <div className="method-list">
            {group.cards.map((card) => (
              <button key={card.id} type="button" className="method-row" onClick={() => open(card.id)}>
                <span className="method-row-head">
                  <strong>{card.name}</strong> <LevelBadge level={card.level} />
                </span>
                <span>{card.summary}</span>
                <span className="muted small">{card.sources.map((s) => methodSources[s.key].short).join(' · ')}</span>
              </button>
            ))}
          </div>
        </section>
      ))}
      {level === null && trimmed === '' && <MethodsBibliography />}
    </div>
  );
}
