import { blockCatalogue } from '../../../engine/catalogue/blockCatalogue';
import { formatDate } from '../../../engine/dates/dates';
import { newId } from '../../../engine/plan/plan';
import type { Block, Lane, Plan } from '../../../engine/types';
import { blockKindColor } from '../../shared/phases';
import { kmRangeText } from './blockEditing';
import type { PlanSlot } from '../timeline/planTimelineTypes';
import { laneNames, libraryBlockFor } from './cardTexts';

export interface BlockLibraryCardProps {
  plan: Plan;
  today: string;
  slot: PlanSlot | null;
  onAdd: (block: Block) => void;
  onClearSlot: () => void;
}

const lanes: readonly Lane[] = ['run', 'ride'];

/** The block catalogue as buttons: each adds its block in the first free weeks of its lane. */
export function BlockLibraryCard({ plan, today, slot, onAdd, onClearSlot }: BlockLibraryCardProps) {
  return (
    <section className="card block-library" aria-label="Add a block">
      <h2 className="chart-title">Add a block</h2>
      <div className="chart-subtitle">
        {slot ? (
          <>
            Adds to the {laneNames[slot.lane]} lane at the week of {formatDate(slot.weekStart)}, shortened if needed to fit.{' '}
            <button type="button" className="link" onClick={onClearSlot}>
              Clear
            </button>
          </>
        ) : (
          'Click an empty spot in a lane to choose where it goes; otherwise it goes in the first free weeks from today.'
        )}
      </div>
      {lanes.map((lane) => (
        <div key={lane} className="block-library-group">
          <div className="block-group-title">{laneNames[lane]}</div>
          <div className="block-library-buttons">
            {blockCatalogue
              .filter((entry) => entry.lane === lane)
              .map((entry) => (
                <button
                  key={entry.id}
                  type="button"
                  className={slot && slot.lane !== lane ? 'block-library-entry dim' : 'block-library-entry'}
                  title={entry.description}
                  onClick={() => {
                    const block = libraryBlockFor(plan, entry, slot, today, newId('b'));
                    if (block) onAdd(block);
                  }}
                >
                  <span className="kind-swatch" style={{ background: blockKindColor(entry.kind) }} aria-hidden="true" />
                  <span className="block-library-name">{entry.name}</span>
                  <span className="small muted num">
                    {entry.defaultWeeks} wk · {kmRangeText(entry.startKm, entry.peakKm, '→')} km
                  </span>
                </button>
              ))}
          </div>
        </div>
      ))}
    </section>
  );
}
